// Resolution of the default data directory from the environment, and its creation.
#include "engine/platform/DataDirs.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

// POSIX leaves this declaration to the program; it is handed to posix_spawnp so the child sees the
// same environment, HOME included.
extern char** environ;

namespace engine {

namespace {

// Only absolute values count: a relative one would move the player's data with the working
// directory.
const char* absolute_env(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? value : nullptr;
}

// HOME wins over the password database. The result points into storage owned by the C library, so
// it has to be used or copied before the environment changes or another password lookup runs.
const char* home_dir() {
  if (const char* home = absolute_env("HOME")) return home;
  const passwd* entry = getpwuid(getuid());
  if (entry && entry->pw_dir && entry->pw_dir[0] == '/') return entry->pw_dir;
  return nullptr;
}

// The first line `xdg-user-dir PICTURES` prints, or "" when it is not installed or fails. Started
// with an argument vector, never through a shell.
std::string xdg_user_pictures() {
#ifdef __EMSCRIPTEN__
  return {};  // a page has no desktop directories; its pictures leave as downloads
#else
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  // The child needs just the write end, which by now is its standard output.
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The argument vector takes pointers to non-const char, so these are writable arrays and not
  // string literals.
  char prog[] = "xdg-user-dir", arg[] = "PICTURES";
  char* argv[] = {prog, arg, nullptr};
  pid_t pid = 0;
  const bool started = posix_spawnp(&pid, prog, &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must go before the read loop: while it stays open, read
  // would never report the end of the output.
  close(out[1]);
  std::string text;
  if (started) {
    char buf[512];
    // Reading to the end comes before waitpid, so a child with much to print cannot block on a
    // full pipe while the parent waits for its exit.
    ssize_t n = 0;
    while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  }
  close(out[0]);
  if (!started) return {};
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal or with a nonzero status gives no answer, even if it printed
  // something.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  // Without a newline find returns npos and the whole text is kept; "/home/a/Pictures\n" becomes
  // "/home/a/Pictures".
  return text.substr(0, text.find('\n'));
#endif
}

}  // namespace

// With persistent "/data/game", the setting "shots" gives "/data/game/shots", while "/srv/shots"
// is returned unchanged.
std::filesystem::path DataDirs::pictures() const {
  if (pictures_setting.empty()) return default_pictures();
  const std::filesystem::path configured(pictures_setting);
  if (configured.is_absolute()) return configured;
  if (persistent.empty())
    throw std::runtime_error("no pictures directory: \"" + pictures_setting +
                             "\" is relative and there is no data directory");
  return persistent / configured;
}

// Home is looked up before the tool's answer is judged, because an answer equal to home is
// rejected. The comparison works on normalised text, so "/home//a" equals "/home/a". With no known
// home, an absolute answer is still accepted, and the exception is left for when nothing else
// worked.
std::filesystem::path DataDirs::default_pictures() {
  if (const char* xdg = absolute_env("XDG_PICTURES_DIR")) return xdg;
  const char* home = home_dir();
  const std::string answer = xdg_user_pictures();
  if (!answer.empty() && answer[0] == '/' &&
      (!home || std::filesystem::path(answer).lexically_normal() !=
                    std::filesystem::path(home).lexically_normal()))
    return answer;
  if (!home) throw std::runtime_error("no pictures directory: HOME is not an absolute path");
  return std::filesystem::path(home) / "Pictures";
}

std::filesystem::path DataDirs::default_persistent(const std::string& app_dir) {
  if (const char* xdg = absolute_env("XDG_DATA_HOME")) {
    return std::filesystem::path(xdg) / app_dir;
  }
  const char* home = home_dir();
  if (!home) {
    throw std::runtime_error(
        "no data directory: neither XDG_DATA_HOME nor HOME is an absolute path; pass --data-dir");
  }
  return std::filesystem::path(home) / ".local" / "share" / app_dir;
}

void DataDirs::ensure() const {
  std::filesystem::create_directories(persistent);
  std::filesystem::create_directories(cache());
}

}  // namespace engine
