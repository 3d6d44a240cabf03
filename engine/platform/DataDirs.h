// Where the game keeps what survives a restart (settings, notifications, downloaded pictures)
// and the cache directory inside it, and where it puts the pictures it gives the user. Nothing is
// created until the game is about to write.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

struct DataDirs {
  std::filesystem::path persistent;
  // The platform configuration's "picturesDir": an absolute path, or one taken from the data
  // directory; empty means the user's own pictures directory.
  std::string pictures_setting{};

  std::filesystem::path cache() const { return persistent / "cache"; }

  // $XDG_DATA_HOME/<app_dir>, else ~/.local/share/<app_dir> (the game's AppIdentity names the
  // folder). A relative or empty XDG_DATA_HOME is ignored, as the XDG base-directory rules ask.
  // Throws std::runtime_error when neither variable nor the password database gives a home
  // directory.
  static std::filesystem::path default_persistent(const std::string& app_dir);

  // Where pictures meant for the user go (shared screenshots): the configured directory, else
  // default_pictures(). Nothing is created here.
  std::filesystem::path pictures() const;
  // $XDG_PICTURES_DIR when absolute, else what `xdg-user-dir PICTURES` answers (unless that is
  // just the home directory, its answer when no pictures directory is set up), else ~/Pictures.
  static std::filesystem::path default_pictures();

  // Creates both directories; existing ones are fine. Throws std::filesystem::filesystem_error
  // naming the path that could not be made.
  void ensure() const;
};

}  // namespace engine
