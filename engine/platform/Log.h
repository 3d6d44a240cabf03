// The platform log: plain lines to stderr, to an optional file and to listeners.
// Every line is kept in order for the state dump; one switch silences all of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/ListenerList.h"
#include "engine/platform/RecentRecord.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

// lines(), stderr and listeners get lines without timestamps or pids, so that two headless runs
// with the same seed produce the same bytes; only the file's lines carry the wall-clock time.
// Used from the main thread only: worker threads hand their messages over with their other
// results, which also keeps listener order deterministic.
class Log {
 public:
  using Listener = std::function<void(LogLevel, const std::string&)>;
  // A file that reaches this size is renamed to "<file>.1" (replacing an older one) and started
  // again, so a long session keeps at most about twice this on disk.
  static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

  Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Appends to `file`; its directory must already exist. `run_banner` (e.g. the program and its
  // version) starts this run's part of the file, with the time. A file that cannot be opened is
  // reported as a warning line and logging goes on without it.
  void open_file(const std::filesystem::path& file, std::string_view run_banner = {});
  // For tests: rotate at `bytes` instead of kMaxFileBytes.
  void set_file_limit(std::uintmax_t bytes) { file_limit_ = bytes; }

  void info(std::string_view line) { write(LogLevel::Info, line); }
  void warning(std::string_view line) { write(LogLevel::Warning, line); }
  void error(std::string_view line) { write(LogLevel::Error, line); }
  void write(LogLevel level, std::string_view line);

  // While disabled nothing reaches stderr, the file, the listeners or lines().
  void set_enabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }
  void set_stderr(bool on) { stderr_ = on; }

  // Listeners registered while a line is being delivered see the next line, not this one;
  // a listener removed while a line is being delivered is not called again, even for this line.
  ListenerToken add_listener(Listener listener) { return listeners_.add(std::move(listener)); }
  void remove_listener(ListenerToken token) { listeners_.remove(token); }

  // The newest lines of the run (see RecentRecord); lines_dropped() counts the older ones.
  const std::vector<std::string>& lines() const { return lines_.entries(); }
  std::uint64_t lines_dropped() const { return lines_.dropped(); }

 private:
  void append_to_file(std::string_view prefix, std::string_view text);
  void rotate();

  bool enabled_ = true;
  bool stderr_ = true;
  std::ofstream file_;
  std::filesystem::path file_path_;
  std::uintmax_t file_bytes_ = 0;
  std::uintmax_t file_limit_ = kMaxFileBytes;
  RecentRecord<std::string> lines_;
  ListenerList<LogLevel, const std::string&> listeners_;
};

}  // namespace engine
