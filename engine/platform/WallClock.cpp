/*
 * Gives the date either from the system clock or, once a start is fixed, as that start plus the
 * frame clock's seconds, and turns UTC text into such a start.
 */
#include "engine/platform/WallClock.h"

#include <charconv>
#include <ctime>

namespace engine {

SystemTime WallClock::now() const {
  if (!start_) return std::chrono::system_clock::now();
  return *start_ + std::chrono::duration_cast<SystemTime::duration>(
                       std::chrono::duration<double>(frames_->real_time()));
}

std::optional<SystemTime> WallClock::parse_utc(std::string_view text) {
  // 2026-01-05T09:00:00Z: fixed positions, so "2026-1-5" or a zone other than Z is refused
  // rather than half-read.
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z')
    return std::nullopt;
  // Reads one fixed-width number, or gives -1 when a character is left over or the value is out of
  // range: in "1a" from_chars stops after the 1, short of the end, so the field is refused. No
  // valid field is negative, so -1 is free to mean failure.
  const auto field = [&](std::size_t at, std::size_t length, int low, int high) -> int {
    int v = -1;
    const char* first = text.data() + at;
    const auto [stop, ec] = std::from_chars(first, first + length, v);
    if (ec != std::errc() || stop != first + length || v < low || v > high) return -1;
    return v;
  };
  const int year = field(0, 4, 1970, 9999), month = field(5, 2, 1, 12), day = field(8, 2, 1, 31);
  const int hour = field(11, 2, 0, 23), minute = field(14, 2, 0, 59), second = field(17, 2, 0, 59);
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0) return std::nullopt;
  using namespace std::chrono;
  const year_month_day date{std::chrono::year(year),
                            std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok()) return std::nullopt;  // 31 April, 29 February of a common year
  return sys_days(date) + hours(hour) + minutes(minute) + seconds(second);
}

SystemTime WallClock::headless_start() {
  // Dereferenced unchecked, so kHeadlessStartText must stay in the form parse_utc accepts.
  return *parse_utc(kHeadlessStartText);
}

}  // namespace engine
