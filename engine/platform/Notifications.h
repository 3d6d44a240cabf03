// Local notifications: the game schedules a title and text to reach the player after a delay,
// with its icons and a custom data text handed back when the player opens the app from it.
// Every scheduled notification is recorded (with its due time) for the state dump and kept in
// the data directory until due, so a restart still knows it. In a window run on a desktop each
// one is handed to a timer of the user's service manager that runs the desktop's notifier when
// due, whether or not the game is still open.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {

class Clock;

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
  // Real seconds of this run when it was scheduled (the dump's due time is this + the delay).
  double at = 0;
  // Scheduled by an earlier run and read back from the data directory.
  bool restored = false;
};

class Notifications {
 public:
  // A pending notification takes a few hundred bytes; the game schedules a handful.
  static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

  explicit Notifications(Log& log) : log_(log) {}

  // Readies the service; pending notifications stay scheduled.
  void initialize();
  bool initialized() const { return initialized_; }

  // Schedules one notification; returns its id.
  int schedule(NotificationRequest request);
  const std::vector<ScheduledNotification>& scheduled() const { return scheduled_; }

  // The run's clock, for the recorded due times.
  void set_clock(const Clock& clock) { clock_ = &clock; }
  // Milliseconds since the Unix epoch; tests set a fixed one.
  void set_wall_clock(std::function<int64_t()> now) { wall_clock_ = std::move(now); }
  // The file that keeps pending notifications (in the data directory). Those still due are read
  // back as `restored`; those whose time has passed are dropped. A file larger than
  // kMaxFileBytes, nested too deep or not as this class writes it is forgotten with a warning.
  void open(const std::filesystem::path& file);
  // Window runs hand notifications to the desktop; headless runs and tests only record.
  void set_desktop_delivery(bool on) { deliver_ = on; }

  // The name the desktop shows as the sender (the game's AppIdentity).
  void set_app_name(std::string name) { app_name_ = std::move(name); }
  // The argument vector that asks the user's service manager to show `n` when due, sent by
  // `app_name`: systemd-run --user ... notify-send ... -- <title> <text>. Run without a shell;
  // each "$" of the texts is doubled, as systemd reads "$NAME" as a variable to expand.
  static std::vector<std::string> desktop_command(const ScheduledNotification& n,
                                                  int64_t now_unix_ms, const std::string& app_name);
  // Whether this machine has the per-user timer and the notifier.
  static bool desktop_timer_available();

 private:
  int64_t now_unix_ms() const;
  void save();
  void deliver(const ScheduledNotification& n);

  Log& log_;
  bool initialized_ = false;
  int next_id_ = 1;
  std::vector<ScheduledNotification> scheduled_;
  const Clock* clock_ = nullptr;
  std::function<int64_t()> wall_clock_;
  std::string app_name_;
  std::filesystem::path file_;
  bool deliver_ = false;
  bool told_no_desktop_ = false;
};

}  // namespace engine
