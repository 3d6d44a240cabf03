// ShellGame: the headless TestGame of a run with the game shell's types, over the small fixture
// build in tests/fixtures/shell (or the shipped build), stepped on the headless clock. It adds
// whatever the app does not install yet (the UI module, the shell's and the tweens' types), so
// the shell's tests run whichever order the layers land in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Game.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Install.h"
#include "engine/ui/UiSystem.h"
#include "shell/Register.h"
#include "shell/tweens/Register.h"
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
  bool shipped = false;            // the shipped build in assets/ instead of the fixtures
  std::filesystem::path data_dir;  // empty: the TestGame's own temporary one
};

class ShellGame : public test::TestGame {
 public:
  explicit ShellGame(ShellOptions o = {})
      : test::TestGame([&](app::RunOptions& r) {
          if (!o.shipped) r.asset_root = fixtures();
          if (!o.data_dir.empty()) r.data_dir = o.data_dir;
        }) {
    complete_game(game());
    game().log().add_listener([this](engine::LogLevel level, const std::string& line) {
      if (level == engine::LogLevel::Error) errors.push_back(line);
    });
  }

  engine::SceneManager& scenes() { return engine::SceneManager::of(game()); }
  std::string scene() { return scenes().active_name(); }
  double now() const { return const_cast<ShellGame*>(this)->game().clock().real_time(); }

  // Frames until `done` holds or `seconds` pass; the real time it held at, or -1.
  double run_until(double seconds, const std::function<bool()>& done) {
    const double until = now() + seconds - 1e-9;
    while (now() < until) {
      step();
      if (done()) return now();
    }
    return -1;
  }
  // One frame at a time for `seconds`, calling `each` after every frame.
  void run_watching(double seconds, const std::function<void()>& each) {
    const double until = now() + seconds - 1e-9;
    while (now() < until) {
      step();
      each();
    }
  }

  // The settings store's integer under `key` (0 when absent).
  int setting(const std::string& key) { return game().settings().get_int(key, 0); }

  int count_log(const std::string& text) const {
    const auto& lines = const_cast<ShellGame*>(this)->game().log().lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(text) != std::string::npos;
    }));
  }

  std::vector<std::string> errors;
};

}  // namespace shelltest
