// Local notifications: the game schedules a title and text to reach the player after a delay,
// with its icons and a custom data text handed back when the player opens the app from it.
// Every scheduled notification is recorded (with its due time) for the state dump.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {

struct NotificationRequest {
  std::string title{};
  std::string text{};
  double delay_seconds = 0;
  std::string small_icon{};
  std::string large_icon{};
  std::string data{};
};

struct ScheduledNotification {
  NotificationRequest request{};
  int64_t due_unix_ms = 0;  // wall-clock due time
  int id = 0;
};

class Notifications {
 public:
  explicit Notifications(Log& log) : log_(log) {}

  // Readies the service; pending notifications stay scheduled.
  void initialize();
  bool initialized() const { return initialized_; }

  // Schedules one notification; returns its id.
  int schedule(NotificationRequest request);
  const std::vector<ScheduledNotification>& scheduled() const { return scheduled_; }

 private:
  Log& log_;
  bool initialized_ = false;
  int next_id_ = 1;
  std::vector<ScheduledNotification> scheduled_;
};

}  // namespace engine
