// A headless game with the render and animation modules, and controllers written inline so each
// test shows the states it runs. Frame sprites are made at run time and named after their
// description.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Install.h"
#include "engine/core/Game.h"
#include "engine/render/Install.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace test {

inline std::shared_ptr<engine::Sprite> named_sprite(const nlohmann::json& description) {
  auto s = engine::Sprite::create(nullptr, engine::Rect{0, 0, 1, 1}, engine::Vec2{0.5f, 0.5f}, 100);
  s->path = description.is_string() ? description.get<std::string>() : description.dump();
  return s;
}

inline std::shared_ptr<engine::AnimatorController> controller(const nlohmann::json& doc) {
  return engine::AnimatorController::parse(doc, "anim/test.anim.json", named_sprite);
}

struct AnimGame : ::testing::Test {
  explicit AnimGame(uint64_t seed = 1)
      : game(engine::GameOptions{.headless = true, .seed = seed, .asset_root = "assets"}) {}
  engine::Game game;

  void SetUp() override {
    game.log().set_stderr(false);
    engine::install_render(game, true);
    engine::install_anim(game);
  }
  // Advances whole frames of 1/60 s: `frames` frames of game time at scale 1.
  void frames(int n) {
    for (int i = 0; i < n; ++i) game.step();
  }
};

}  // namespace test
