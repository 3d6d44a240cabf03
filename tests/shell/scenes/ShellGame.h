// ShellGame: the headless TestGame of a run over the small fixture build in tests/fixtures/shell,
// stepped on the headless clock. complete_game() makes sure the UI module and the shell's and
// tweens' types are there, each once, whatever the app installs. The shipped build is for the
// end-to-end test (tests/e2e).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Install.h"
#include "engine/ui/UiSystem.h"
#include "shell/Register.h"
#include "shell/tweens/Register.h"
#include "tests/support/LogLines.h"
#include "tests/support/TestGame.h"

namespace shelltest {

inline std::filesystem::path fixtures() {
  return std::filesystem::path(RW_SOURCE_DIR) / "tests/fixtures/shell";
}

inline constexpr double kFrame = 1.0 / 60.0;

// Installs and registers what a game needs for the shell's scenes, each at most once.
inline void complete_game(engine::Game& game) {
  if (!game.subsystem<engine::UiSystem>()) engine::install_ui(game);
  if (!game.types().find("MoveAble_Object")) register_tween_components(game);
  register_shell_types(game);
}

struct ShellOptions {
  std::filesystem::path data_dir;  // empty: the TestGame's own temporary one
};

class ShellGame : public test::TestGame {
 public:
  explicit ShellGame(ShellOptions o = {})
      : test::TestGame([&](app::RunOptions& r) {
          r.asset_root = fixtures();
          if (!o.data_dir.empty()) r.data_dir = o.data_dir;
        }) {
    complete_game(game());
  }

  engine::SceneManager& scenes() { return engine::SceneManager::of(game()); }
  std::string scene() { return scenes().active_name(); }
  double now() { return game().clock().real_time(); }

  // Frames until `done` holds or `seconds` pass; the real time it held at, or -1.
  double run_until(double seconds, const std::function<bool()>& done) {
    return seconds_until(seconds, done) < 0 ? -1 : now();
  }
  // The settings store's integer under `key` (0 when absent).
  int setting(const std::string& key) { return game().settings().get_int(key, 0); }

  test::ErrorLines errors{game().log()};
};

}  // namespace shelltest
