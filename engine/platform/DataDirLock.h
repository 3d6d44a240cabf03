// One running game per data directory: an advisory lock on the directory itself, held as long as
// any DataDirLock of this process on that directory lives. The kernel drops it when the process
// ends, however it ends, so a crash never leaves a stale lock behind.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// Another process holds the directory.
class AnotherCopyRunning : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DataDirLock {
 public:
  // Locks `dir`, or joins this process's existing lock on it (several stores and tests in one
  // process share it). Throws AnotherCopyRunning, naming the directory, when another process
  // holds it. Where the file system cannot lock at all the result is not held and problem()
  // says why: the caller reports that and goes on, since refusing to start would lock the child
  // out of the game for a feature of the disk.
  static DataDirLock acquire(const std::filesystem::path& dir);

  DataDirLock() = default;
  bool held() const { return held_ != nullptr; }
  const std::string& problem() const { return problem_; }

 private:
  struct Held;
  std::shared_ptr<Held> held_;
  std::string problem_;
};

}  // namespace engine
