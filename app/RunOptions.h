// RunOptions: one run of robot-workshop as the command line describes it. The app's setup,
// runner and the tests' TestGame all start from one of these.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/DateBinary.h"

namespace app {

// The longest run --seconds asks for, and the latest time a script step may name: an hour of
// frames headless takes minutes to simulate; a longer run is a mistake such as "1e9" or "inf".
inline constexpr double kMaxRunSeconds = 3600;

struct RunOptions {
  bool headless = false;
  // Empty: $XDG_DATA_HOME/robot-workshop (engine::DataDirs::default_persistent, app/Identity.h).
  std::filesystem::path data_dir;
  // Platform configuration file; empty: config/desktop.json (see resolve_default_path).
  std::filesystem::path config;
  // Where build.json, scenes and art live; empty: assets/ (see resolve_default_path).
  std::filesystem::path asset_root;
  // At most one of the two; neither: build index 0.
  std::optional<std::string> scene;
  std::optional<std::filesystem::path> scene_file;
  std::optional<std::filesystem::path> script;
  // Real (frame-clock) seconds to run; empty: headless one second after the script's last
  // step (1 s without a script), in a window until the player quits.
  std::optional<double> seconds;
  uint64_t seed = 0;
  std::optional<std::filesystem::path> screenshot;
  // A file, or "-" for standard output.
  std::optional<std::string> dump_state;
  bool check = false;
  // The window fills the screen from the start (F11 switches it).
  bool fullscreen = false;
  // Where a headless run's wall clock starts; empty: engine::WallClock::kHeadlessStartText.
  // A window run always reads the machine's clock.
  std::optional<engine::SystemTime> wall_clock;
};

// `relative` under the current directory when it exists there, else under the source tree the
// program was built from, so the binary finds its config and assets from any directory.
std::filesystem::path resolve_default_path(const std::filesystem::path& relative);

}  // namespace app
