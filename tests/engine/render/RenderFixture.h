// A headless game with the render module, solid-colour sprites made in code and pixel reads of
// captured frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Game.h"
#include "engine/render/Camera.h"
#include "engine/render/Install.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace test {

inline engine::Texture::Pixel rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  return {r, g, b, a};
}

struct RenderGame : ::testing::Test {
  engine::Game game{engine::GameOptions{.headless = true, .seed = 1, .asset_root = "assets"}};
  // Null until SetUp() runs, so test bodies can use it but a derived fixture's constructor can't.
  engine::RenderSystem* render = nullptr;

  void SetUp() override {
    game.log().set_stderr(false);
    render = &engine::install_render(game, true);
  }

  // `size` is half the view's height in world units: at 5, a frame 720 pixels high shows 10 units,
  // 72 pixels to each. The object takes kMainName because Camera::main() looks for the camera on
  // the object of that name.
  engine::Camera& camera(engine::Vec3 at = {0, 0, -10}, float size = 5,
                         engine::Color background = {0, 0, 0, 1}) {
    engine::Object& o = game.world().create(engine::Camera::kMainName);
    o.set_position(at);
    auto& c = o.add_component<engine::Camera>();
    c.set_orthographic_size(size);
    c.set_background_color(background);
    return c;
  }

  // A square sprite of one colour, `units` world units wide.
  static std::shared_ptr<engine::Sprite> solid(engine::Texture::Pixel colour, float units = 1) {
    auto t = engine::Texture::create(8, 8);
    t->fill(colour);
    // The last argument is texture pixels per world unit: for `units` 4 it is 8 / 4 = 2, so 8
    // pixels span 4 units. `units` must not be zero. The 0.5 pivot centres the square on its
    // object's position.
    return engine::Sprite::create(t, {0, 0, 8, 8}, {0.5f, 0.5f}, 8 / units);
  }

  engine::SpriteRenderer& sprite(const std::string& name, std::shared_ptr<engine::Sprite> s,
                                 engine::Vec3 at = {0, 0, 0}) {
    engine::Object& o = game.world().create(name);
    o.set_position(at);
    auto& r = o.add_component<engine::SpriteRenderer>();
    r.set_sprite(std::move(s));
    return r;
  }
};

}  // namespace test
