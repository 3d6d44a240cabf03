/*
 * Starts a child process and leaves the wait for it to a detached thread that holds its own pid
 * and callback, and separately searches PATH for an executable.
 */
#include "engine/platform/Spawn.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

extern char** environ;

namespace engine {

bool spawn_detached(const std::vector<std::string>& argv,
                    std::function<void(int exit_status)> on_exit) {
  if (argv.empty()) return false;
#ifdef __EMSCRIPTEN__
  // A page starts no programs; its links and downloads go through the browser (Browser.h).
  (void)on_exit;
  return false;
#else
  std::vector<std::string> args = argv;
  std::vector<char*> pointers;
  // The pointers lead into the strings of `args`, which must therefore not grow or change until
  // posix_spawnp has returned; the closing null ends the vector.
  for (std::string& a : args) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, pointers[0], nullptr, nullptr, pointers.data(), environ) != 0)
    return false;
  std::thread([pid, on_exit = std::move(on_exit)] {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status, so its callback is not called.
    if (on_exit && WIFEXITED(status)) on_exit(WEXITSTATUS(status));
  }).detach();
  return true;
#endif
}

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path || program.empty() || program.find('/') != std::string::npos) return false;
  std::string dirs = path;
  size_t begin = 0;
  while (begin <= dirs.size()) {
    size_t end = dirs.find(':', begin);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = dirs.substr(begin, end - begin);
    if (!dir.empty()) {
      const std::string file = dir + "/" + program;
      std::error_code ec;
      if (std::filesystem::is_regular_file(file, ec) && access(file.c_str(), X_OK) == 0)
        return true;
    }
    // Steps over the colon: for "/bin" the end is 4, so begin becomes 5 and the loop stops.
    begin = end + 1;
  }
  return false;
}

}  // namespace engine
