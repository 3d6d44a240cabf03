// Reading what a test's game logged. Log::lines() keeps every line but no level, so the error
// lines come from a collector that listens from the moment it is made: make it right after the
// game, and declare it after the game so that it stops listening first.
//
//   test::TestGame t;
//   test::ErrorLines errors{t.game().log()};
//   ...
//   EXPECT_TRUE(errors.empty()) << errors.front();
//   EXPECT_EQ(test::count_lines(t.game().log(), "No camera is rendering"), 1u);
//
// A headless run of the binary leaves only its dump; error_like_lines reads that.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Log.h"

namespace test {

// How many of the lines logged so far contain `text`.
inline std::size_t count_lines(const engine::Log& log, std::string_view text) {
  const auto& lines = log.lines();
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
    return l.find(text) != std::string::npos;
  }));
}

// The error-level lines logged while it exists.
class ErrorLines {
 public:
  explicit ErrorLines(engine::Log& log)
      : log_(log), id_(log.add_listener([this](engine::LogLevel level, const std::string& line) {
          if (level == engine::LogLevel::Error) lines_.push_back(line);
        })) {}
  ~ErrorLines() { log_.remove_listener(id_); }
  // The listener holds this object's address.
  ErrorLines(const ErrorLines&) = delete;
  ErrorLines& operator=(const ErrorLines&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool empty() const { return lines_.empty(); }
  std::size_t size() const { return lines_.size(); }
  const std::string& operator[](std::size_t i) const { return lines_.at(i); }
  // For a failure message: the first line, or nothing when there is none.
  std::string front() const { return lines_.empty() ? std::string() : lines_.front(); }
  auto begin() const { return lines_.begin(); }
  auto end() const { return lines_.end(); }
  void clear() { lines_.clear(); }

 private:
  engine::Log& log_;
  std::vector<std::string> lines_;
  engine::ListenerToken id_;
};

// A state dump's "log" keeps no level either: there, the lines that read as errors are the ones
// that report a caught exception or say "error". Takes the dump's array or Log::lines().
template <class Lines>
std::vector<std::string> error_like_lines(const Lines& lines) {
  std::vector<std::string> found;
  for (const auto& entry : lines) {
    const std::string line = entry;
    if (line.find("Exception") != std::string::npos || line.find("rror") != std::string::npos)
      found.push_back(line);
  }
  return found;
}

}  // namespace test
