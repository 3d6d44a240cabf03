#include "engine/platform/Notifications.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Spawn.h"
#include "engine/time/Clock.h"

namespace engine {

namespace {

using nlohmann::json;

json to_json(const ScheduledNotification& n) {
  const NotificationRequest& r = n.request;
  return {{"id", n.id},
          {"title", r.title},
          {"text", r.text},
          {"delay", r.delay_seconds},
          {"smallIcon", r.small_icon},
          {"largeIcon", r.large_icon},
          {"data", r.data},
          {"dueUnixMs", n.due_unix_ms}};
}

ScheduledNotification from_json(const json& j) {
  ScheduledNotification n;
  n.id = j.at("id").get<int>();
  n.request.title = j.at("title").get<std::string>();
  n.request.text = j.at("text").get<std::string>();
  n.request.delay_seconds = j.at("delay").get<double>();
  n.request.small_icon = j.at("smallIcon").get<std::string>();
  n.request.large_icon = j.at("largeIcon").get<std::string>();
  n.request.data = j.at("data").get<std::string>();
  n.due_unix_ms = j.at("dueUnixMs").get<int64_t>();
  n.restored = true;
  return n;
}

}  // namespace

void Notifications::initialize() {
  initialized_ = true;
}

int64_t Notifications::now_unix_ms() const {
  if (wall_clock_) return wall_clock_();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Notifications::open(const std::filesystem::path& file) {
  file_ = file;
  std::ifstream in(file, std::ios::binary);
  if (!in) return;  // nothing pending yet
  std::stringstream text;
  text << in.rdbuf();
  std::vector<ScheduledNotification> pending;
  try {
    const json root = json::parse(text.str());
    for (const json& j : root.at("pending")) pending.push_back(from_json(j));
    next_id_ = std::max(next_id_, root.at("nextId").get<int>());
  } catch (const json::exception& e) {
    log_.warning("Notifications: " + file.string() + " is unreadable (" + e.what() +
                 "); its pending notifications are forgotten");
    return;
  }
  const int64_t now = now_unix_ms();
  std::erase_if(pending, [now](const ScheduledNotification& n) { return n.due_unix_ms <= now; });
  scheduled_.insert(scheduled_.begin(), pending.begin(), pending.end());
  // The file keeps only what is still to come.
  save();
}

void Notifications::save() {
  if (file_.empty()) return;
  json pending = json::array();
  const int64_t now = now_unix_ms();
  for (const auto& n : scheduled_)
    if (n.due_unix_ms > now) pending.push_back(to_json(n));
  const json root{{"nextId", next_id_}, {"pending", pending}};
  if (!write_file_atomic(file_, root.dump(1)))
    log_.warning("Notifications: cannot write " + file_.string() +
                 "; pending notifications are not kept for the next run");
}

int Notifications::schedule(NotificationRequest request) {
  ScheduledNotification n;
  n.due_unix_ms =
      now_unix_ms() + static_cast<int64_t>(std::llround(request.delay_seconds * 1000.0));
  n.request = std::move(request);
  n.id = next_id_++;
  n.at = clock_ ? clock_->real_time() : 0;
  scheduled_.push_back(std::move(n));
  save();
  if (deliver_) deliver(scheduled_.back());
  return scheduled_.back().id;
}

std::vector<std::string> Notifications::desktop_command(const ScheduledNotification& n,
                                                        int64_t now_unix_ms,
                                                        const std::string& app_name) {
  // Whole seconds, at least one: the timer has no use for less.
  const int64_t ms = std::max<int64_t>(n.due_unix_ms - now_unix_ms, 1000);
  const int64_t seconds = (ms + 999) / 1000;
  return {"systemd-run",
          "--user",
          "--quiet",
          "--collect",
          "--on-active=" + std::to_string(seconds) + "s",
          "--timer-property=AccuracySec=1s",
          "--description=" + app_name + " notification " + std::to_string(n.id),
          "notify-send",
          "--app-name=" + app_name,
          "--",
          n.request.title,
          n.request.text};
}

bool Notifications::desktop_timer_available() {
  if (!on_path("systemd-run") || !on_path("notify-send")) return false;
  // systemd-run --user talks to the user manager through this socket.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::filesystem::path dir =
      runtime && *runtime ? std::filesystem::path(runtime)
                          : std::filesystem::path("/run/user") / std::to_string(getuid());
  std::error_code ec;
  return std::filesystem::exists(dir / "systemd" / "private", ec);
}

void Notifications::deliver(const ScheduledNotification& n) {
  if (told_no_desktop_) return;
  if (!desktop_timer_available() || !spawn_detached(desktop_command(n, now_unix_ms(), app_name_))) {
    told_no_desktop_ = true;
    log_.warning(
        "Notifications: this desktop has no per-user timer and notifier (systemd-run --user with "
        "a running user manager, notify-send); notifications are recorded but not shown");
  }
}

}  // namespace engine
