// Resolution of the default data directory from the environment, and its creation.
#include "engine/platform/DataDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace engine {

namespace {

constexpr const char* kAppDirName = "robot-workshop";

// Only absolute values count: a relative one would move the player's data with the working
// directory.
const char* absolute_env(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? value : nullptr;
}

}  // namespace

std::filesystem::path DataDirs::default_persistent() {
  if (const char* xdg = absolute_env("XDG_DATA_HOME")) {
    return std::filesystem::path(xdg) / kAppDirName;
  }
  const char* home = absolute_env("HOME");
  if (!home) {
    const passwd* entry = getpwuid(getuid());
    if (entry && entry->pw_dir && entry->pw_dir[0] == '/') home = entry->pw_dir;
  }
  if (!home) {
    throw std::runtime_error(
        "no data directory: neither XDG_DATA_HOME nor HOME is an absolute path; pass --data-dir");
  }
  return std::filesystem::path(home) / ".local" / "share" / kAppDirName;
}

void DataDirs::ensure() const {
  std::filesystem::create_directories(persistent);
  std::filesystem::create_directories(cache());
}

}  // namespace engine
