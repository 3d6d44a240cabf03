// Runs a function in a forked child of the test, optionally as an unprivileged user or with a
// file-size limit, and hands back what it wrote. File permissions do not stop root, and tests run
// as root in CI; a child that gives up root makes a read-only file read-only for real. The child
// reports through its return value; it never runs test assertions.
#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace engine::testing {

// The user a root test drops to (nobody on Debian).
inline constexpr uid_t kUnprivilegedId = 65534;

inline bool running_as_root() {
  return geteuid() == 0;
}

// Lets the unprivileged user reach (not write) `dir` when the test runs as root.
inline void open_to_unprivileged(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
}

// Makes `dir` writable by whoever the child runs as.
inline void give_to_child(const std::filesystem::path& dir) {
  if (running_as_root() && chown(dir.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) {
    throw std::runtime_error("chown failed for " + dir.string());
  }
}

// In a child: no regular file may grow past `bytes` (writes beyond fail with EFBIG, as on a full
// disk); rlim_t(-1) lifts the limit again. False when the limit cannot be set.
inline bool limit_file_size(rlim_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
  limit.rlim_cur = bytes == static_cast<rlim_t>(-1) ? limit.rlim_max : bytes;
  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

struct ChildLimits {
  bool unprivileged = false;    // as root: become kUnprivilegedId first
  bool no_file_growth = false;  // RLIMIT_FSIZE 0: no file may grow, as on a full disk
};

struct ForkedResult {
  int status = -1;  // exit status; 128 + signal when killed
  std::string out;  // what the function returned
  bool skipped() const { return status == 77; }
  // Root writes read-only files anyway, so without either limit the case cannot be made real.
  static constexpr const char* kWhySkipped =
      "the child could not give up root (become uid 65534) or limit its file size here";
};

inline ForkedResult run_forked(const ChildLimits& limits,
                               const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    close(fds[0]);
    if (limits.unprivileged && running_as_root()) {
      if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedId) != 0 ||
          setuid(kUnprivilegedId) != 0) {
        _exit(77);
      }
    }
    if (limits.no_file_growth && !limit_file_size(0)) _exit(77);
    std::string out;
    try {
      out = body();
    } catch (const std::exception& e) {
      out = std::string("exception: ") + e.what();
    }
    size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) _exit(3);
      done += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  ForkedResult result;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
    result.out.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int raw = 0;
  waitpid(pid, &raw, 0);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return result;
}

}  // namespace engine::testing
