// Log delivery: stderr, the rotating file, the kept lines and the listeners.
#include "engine/platform/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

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

// "2026-12-24 12:34:56.789Z": UTC, so lines of runs in different time zones sort as they ran.
std::string wall_clock_time() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(millis));
  return text;
}

}  // namespace

Log::Log() = default;

void Log::open_file(const std::filesystem::path& file, std::string_view run_banner) {
  if (file_.is_open()) file_.close();
  file_path_ = file;
  std::error_code ec;
  file_bytes_ = std::filesystem::exists(file, ec) ? std::filesystem::file_size(file, ec) : 0;
  if (ec) file_bytes_ = 0;
  if (file_bytes_ >= file_limit_) {
    rotate();
  } else {
    file_.clear();
    file_.open(file, std::ios::out | std::ios::app | std::ios::binary);
  }
  if (!file_.is_open()) {
    warning("log: cannot open " + file.string() + " for appending");
    return;
  }
  if (!run_banner.empty()) append_to_file("", run_banner);
}

void Log::rotate() {
  file_.close();
  std::error_code ec;
  std::filesystem::path older = file_path_;
  older += ".1";
  std::filesystem::rename(file_path_, older, ec);
  file_.clear();
  // Truncating: if the old file could not be set aside, it starts again rather than growing.
  file_.open(file_path_, std::ios::out | std::ios::trunc | std::ios::binary);
  file_bytes_ = 0;
}

void Log::append_to_file(std::string_view prefix, std::string_view text) {
  std::string line = wall_clock_time();
  line += ' ';
  line += prefix;
  line += text;
  line += '\n';
  if (file_bytes_ > 0 && file_bytes_ + line.size() > file_limit_) rotate();
  if (!file_.is_open()) return;
  // Flushed per line: the log is what is left to read after a crash.
  file_ << line;
  file_.flush();
  file_bytes_ += line.size();
}

void Log::write(LogLevel level, std::string_view line) {
  if (!enabled_) return;
  std::string text(line);
  lines_.push(text);
  if (stderr_) {
    std::fputs(stderr_prefix(level), stderr);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (file_.is_open()) append_to_file(stderr_prefix(level), text);
  listeners_.raise(level, text);
}

}  // namespace engine
