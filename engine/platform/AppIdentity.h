// AppIdentity: the names a game gives the platform, so the engine names no game: the folder of
// its data directory, the name the desktop shows on its notifications, its store package id.
#pragma once

#include <string>

namespace engine {

struct AppIdentity {
  // The folder under $XDG_DATA_HOME (or ~/.local/share) that holds the game's data.
  std::string data_dir_name;
  // What the desktop shows as the sender of a notification.
  std::string display_name;
  // The store package id, unless the platform configuration names another.
  std::string package_id;
};

}  // namespace engine
