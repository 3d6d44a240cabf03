// Where the game keeps what survives a restart (settings, notifications, downloaded pictures)
// and the cache directory inside it. Nothing is created until the game is about to write.
#pragma once

#include <filesystem>

namespace engine {

struct DataDirs {
  std::filesystem::path persistent;

  std::filesystem::path cache() const { return persistent / "cache"; }

  // $XDG_DATA_HOME/robot-workshop, else ~/.local/share/robot-workshop. A relative or empty
  // XDG_DATA_HOME is ignored, as the XDG base-directory rules ask. Throws std::runtime_error when
  // neither variable nor the password database gives a home directory.
  static std::filesystem::path default_persistent();

  // Creates both directories; existing ones are fine. Throws std::filesystem::filesystem_error
  // naming the path that could not be made.
  void ensure() const;
};

}  // namespace engine
