// WallClock: the calendar date and time the game reads (first-run date, days since it, picture
// names, notification due times, upload stamps). A window run reads the machine's clock; a
// headless run starts at a fixed instant and moves on with the frame clock, so two runs with the
// same options give the same dates, and the same dumps.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/DateBinary.h"
#include "engine/time/Clock.h"

namespace engine {

class WallClock {
 public:
  // Where a headless run starts unless told otherwise (docs/cli.md, --wall-clock).
  static constexpr const char* kHeadlessStartText = "2026-01-05T09:00:00Z";

  explicit WallClock(const Clock& frames) : frames_(&frames) {}

  SystemTime now() const;
  // From now on the date is `start` plus the frame clock's real time.
  void fix_at(SystemTime start) { start_ = start; }
  bool fixed() const { return start_.has_value(); }

  // "YYYY-MM-DDTHH:MM:SSZ" (UTC), checked field by field; empty when it is not one.
  static std::optional<SystemTime> parse_utc(std::string_view text);
  static SystemTime headless_start();

 private:
  const Clock* frames_;
  std::optional<SystemTime> start_;
};

}  // namespace engine
