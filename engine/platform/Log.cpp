// Log delivery. Listeners are called from a snapshot so that they may add or remove listeners
// (including themselves) while a line is delivered without invalidating the iteration.
#include "engine/platform/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

const char* stderr_prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
    case LogLevel::Info:
      break;
  }
  return "";
}

}  // namespace

Log::Log() = default;

void Log::open_file(const std::filesystem::path& file) {
  if (file_.is_open()) file_.close();
  file_.clear();
  file_.open(file, std::ios::out | std::ios::app | std::ios::binary);
  if (!file_.is_open()) warning("log: cannot open " + file.string() + " for appending");
}

void Log::write(LogLevel level, std::string_view line) {
  if (!enabled_) return;
  std::string text(line);
  lines_.push_back(text);
  if (stderr_) {
    std::fputs(stderr_prefix(level), stderr);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (file_.is_open()) {
    // Flushed per line: the log is what is left to read after a crash.
    file_ << text << '\n';
    file_.flush();
  }
  if (listeners_.empty()) return;
  const std::vector<Slot> snapshot = listeners_;
  for (const Slot& slot : snapshot) {
    if (is_registered(slot.id)) (*slot.listener)(level, text);
  }
}

int Log::add_listener(Listener listener) {
  const int id = next_listener_id_++;
  listeners_.push_back({id, std::make_shared<Listener>(std::move(listener))});
  return id;
}

void Log::remove_listener(int id) {
  std::erase_if(listeners_, [id](const Slot& slot) { return slot.id == id; });
}

bool Log::is_registered(int id) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [id](const Slot& slot) { return slot.id == id; });
}

}  // namespace engine
