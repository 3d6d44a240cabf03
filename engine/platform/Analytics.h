// Analytics: custom events with named parameters. Every event is recorded for the state dump;
// the platform configuration's `analyticsEnabled` switch stops recording (and any upload).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {

struct AnalyticsEvent {
  std::string name{};
  std::vector<std::pair<std::string, std::string>> parameters{};
  double at = 0;  // real seconds since start
};

class Analytics {
 public:
  explicit Analytics(Log& log) : log_(log) {}

  void set_enabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }

  // Records (and queues for upload) one event; ignored while disabled.
  void log_event(std::string name, std::vector<std::pair<std::string, std::string>> parameters,
                 double at = 0);
  const std::vector<AnalyticsEvent>& events() const { return events_; }

 private:
  Log& log_;
  bool enabled_ = true;
  std::vector<AnalyticsEvent> events_;
};

}  // namespace engine
