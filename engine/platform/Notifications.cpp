/*
 * Records notifications, keeps the pending ones in a JSON file across runs and, when delivery is
 * on, hands each new one to a systemd user timer. open merges what an earlier run left into
 * scheduled_; schedule appends to it, rewrites the file through save and then calls deliver. save
 * and open both judge by the wall clock, since a due time has to mean the same after a restart.
 * Nothing leaves scheduled_ once its time has passed; only the file is thinned out.
 */
#include "engine/platform/Notifications.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/JsonText.h"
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

// The file is ours, but a disk, an older build or a hand can change it: each field is checked
// with a line that names it, never the JSON library's own text.
const json& field(const json& j, const std::string& where, const char* key, bool text) {
  const auto it = j.find(key);
  if (it == j.end()) throw JsonTextError(where, std::string("\"") + key + "\" is missing");
  if (text ? !it->is_string() : !it->is_number())
    throw JsonTextError(json_pointer_to(where, key), text ? "not a text" : "not a number");
  return *it;
}

int64_t whole_number(const json& j, const std::string& where, const char* key, int64_t lowest,
                     int64_t highest) {
  // The unsigned test comes before the conversion: 9223372036854775808 would wrap to a negative
  // int64_t, which the full range allowed for dueUnixMs would let through.
  const json& v = field(j, where, key, false);
  if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<uint64_t>() > INT64_MAX) ||
      v.get<int64_t>() < lowest || v.get<int64_t>() > highest)
    throw JsonTextError(json_pointer_to(where, key), "not a whole number in range");
  return v.get<int64_t>();
}

// Throws on the first bad field, so a caller gets a complete notification or none. at is not in
// the file and stays 0, as it counts the seconds of a run that is over.
ScheduledNotification from_json(const json& j, const std::string& where) {
  if (!j.is_object()) throw JsonTextError(where, "not an object");
  ScheduledNotification n;
  n.id = static_cast<int>(whole_number(j, where, "id", 0, INT32_MAX));
  n.request.title = field(j, where, "title", true).get<std::string>();
  n.request.text = field(j, where, "text", true).get<std::string>();
  n.request.delay_seconds = field(j, where, "delay", false).get<double>();
  n.request.small_icon = field(j, where, "smallIcon", true).get<std::string>();
  n.request.large_icon = field(j, where, "largeIcon", true).get<std::string>();
  n.request.data = field(j, where, "data", true).get<std::string>();
  n.due_unix_ms = whole_number(j, where, "dueUnixMs", INT64_MIN, INT64_MAX);
  n.restored = true;
  return n;
}

// systemd-run expands $NAME and ${NAME} in the command it starts ("$$" is one "$"), so a text
// must reach notify-send as it was written.
std::string for_systemd(const std::string& text) {
  // Win $5 leaves as Win $$5, which systemd turns back into Win $5.
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '$') out += '$';
  }
  return out;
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
  std::error_code ec;
  // symlink_status does not follow a link, so a dangling one is not taken for an absent file.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return;  // none yet
  // Entries gather here and next_id_ is set last, so a file that fails halfway changes neither
  // scheduled_ nor the ids.
  std::vector<ScheduledNotification> pending;
  try {
    const json root = parse_json_document(read_regular_file(file, kMaxFileBytes));
    if (!root.is_object()) throw JsonTextError("", "not a JSON object");
    const json& list = root.contains("pending") ? root["pending"] : json();
    if (!list.is_array()) throw JsonTextError("/pending", "not a list");
    for (std::size_t i = 0; i < list.size(); ++i)
      pending.push_back(from_json(list[i], "/pending/" + std::to_string(i)));
    // The larger counter wins, so ids given out before open are not given out again: 3 here and 7
    // in the file go on at 7.
    next_id_ = std::max(next_id_, static_cast<int>(whole_number(root, "", "nextId", 0, INT32_MAX)));
  } catch (const std::runtime_error& e) {  // FileReadError, JsonTextError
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

// Rewrites the whole file from scheduled_; without an open there is no path and nothing is
// written. An entry due exactly now is left out, matching the test in open.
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
  // Worked out before request is moved from: a delay of 1.5 s adds 1500 ms.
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
  // Rounds up so that the notice is not early: 1500 ms gives 2499 / 1000 = 2 s, and 200 ms, raised
  // to 1000, gives 1 s.
  const int64_t seconds = (ms + 999) / 1000;
  // The -- ends notify-send's options, so a title that begins with a dash is shown, not parsed.
  // AccuracySec is set because systemd's default lets a timer fire up to a minute late.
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
          for_systemd(n.request.title),
          for_systemd(n.request.text)};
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
  // After one failure no further delivery is tried in this object's life, so a missing timer costs
  // one warning and not one probe per notification.
  if (told_no_desktop_) return;
  if (!desktop_timer_available() || !spawn_detached(desktop_command(n, now_unix_ms(), app_name_))) {
    told_no_desktop_ = true;
    log_.warning(
        "Notifications: this desktop has no per-user timer and notifier (systemd-run --user with "
        "a running user manager, notify-send); notifications are recorded but not shown");
  }
}

}  // namespace engine
