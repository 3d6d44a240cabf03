// A headless game with every module the decorating components act through (input, render,
// physics, animation, tweens, scenes) and the fixture build in tests/fixtures/tweens, stepped
// frame by frame on the headless clock (1/60 s per frame).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Install.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/input/Install.h"
#include "engine/physics/Install.h"
#include "engine/render/Install.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/Install.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Install.h"
#include "shell/tweens/Register.h"
#include "tests/support/LogLines.h"

namespace tweentest {

inline std::filesystem::path fixtures() {
  return std::filesystem::path(RW_SOURCE_DIR) / "tests/fixtures/tweens";
}

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr float kNear = 1e-3f;

class TweensGame : public ::testing::Test {
 protected:
  TweensGame()
      : game(engine::GameOptions{.headless = true, .seed = 1, .asset_root = fixtures().string()}) {
    game.log().set_stderr(false);
    engine::install_input(game);
    engine::install_render(game, true);
    engine::install_physics(game);
    engine::install_anim(game);
    engine::install_tween(game);
    register_tween_components(game);
    scenes = &engine::install_scene(game, engine::BuildList::load(fixtures() / "build.json"));
  }

  engine::Object& make(const std::string& name, engine::Vec3 at = {},
                       engine::Object* parent = nullptr) {
    engine::Object& o = game.world().create(name, parent);
    o.set_local_position(at);
    return o;
  }

  // Whole frames for `seconds` of real time.
  void run(double seconds) { game.advance(seconds); }
  // One frame at a time for `seconds`, calling `each` after every frame.
  void run_watching(double seconds, const std::function<void()>& each) {
    const double until = game.clock().real_time() + seconds - 1e-9;
    while (game.clock().real_time() < until) {
      game.step();
      each();
    }
  }
  double game_time() const { return game.clock().game_time(); }

  engine::Game game;
  engine::SceneManager* scenes = nullptr;
  test::ErrorLines errors{game.log()};
};

}  // namespace tweentest
