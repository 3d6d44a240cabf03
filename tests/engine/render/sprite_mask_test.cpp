// SpriteMask cuts its shape out of the sprites in its sorting range, so what lies below shows
// through; it draws nothing itself, bites add up, and a mask that goes takes its hole with it.
#include <gtest/gtest.h>

#include "engine/core/Game.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using test::rgba;

struct Masks : test::RenderGame {
  static constexpr engine::Texture::Pixel kBlue{40, 60, 200, 255};
  static constexpr engine::Texture::Pixel kWhite{255, 255, 255, 255};

  // A background, a 4-unit square of food above it (order 5), and the camera: 72 px a unit.
  void SetUp() override {
    test::RenderGame::SetUp();
    camera();
    sprite("Background", big(kBlue, 12)).set_sorting_order(0);
    food = &sprite("Food", big(kWhite, 4));
    food->set_sorting_order(5);
  }
  // 16 texels a unit, so a cut follows the mask closely.
  static std::shared_ptr<engine::Sprite> big(engine::Texture::Pixel colour, float units) {
    const int px = static_cast<int>(units * 16);
    auto t = engine::Texture::create(px, px);
    t->fill(colour);
    return engine::Sprite::create(t, {0, 0, float(px), float(px)}, {0.5f, 0.5f}, 16);
  }
  engine::SpriteMask& mask(engine::Vec3 at, int back = 5, int front = 5) {
    engine::Object& o = game.world().create("Bite");
    o.set_position(at);
    auto& m = o.add_component<engine::SpriteMask>();
    m.sprite = big(kWhite, 1);
    m.back_sorting_order = back;
    m.front_sorting_order = front;
    return m;
  }
  engine::Texture::Pixel at(float x, float y) {
    auto frame = render->capture();
    game.step();  // the next capture draws afresh
    return frame->pixel(static_cast<int>(640 + x * 72), static_cast<int>(360 - y * 72));
  }
  engine::SpriteRenderer* food = nullptr;
};

TEST_F(Masks, ABiteShowsTheBackgroundThroughTheFood) {
  EXPECT_EQ(at(1, 1), kWhite);
  mask({1, 1, 0});
  EXPECT_EQ(at(1, 1), kBlue) << "the background shows through the bite";
  EXPECT_EQ(at(1.3f, 0.7f), kBlue);
  EXPECT_EQ(at(-1, -1), kWhite) << "the rest of the food stays";
  EXPECT_EQ(at(1.7f, 1), kWhite) << "just outside the bite";
  EXPECT_EQ(at(5, 3), kBlue) << "the mask draws nothing of its own";
}

TEST_F(Masks, BitesAddUpAndGoWithTheirMask) {
  mask({-1, -1, 0});
  engine::SpriteMask& second = mask({1, 0.5f, 0});
  EXPECT_EQ(at(-1, -1), kBlue);
  EXPECT_EQ(at(1, 0.5f), kBlue);
  game.world().destroy(second.object());
  game.step();
  EXPECT_EQ(at(1, 0.5f), kWhite);
  EXPECT_EQ(at(-1, -1), kBlue);
}

TEST_F(Masks, OnlySpritesInTheMasksRangeAreCut) {
  mask({1, 1, 0}, 6, 9);
  EXPECT_EQ(at(1, 1), kWhite);
  food->set_sorting_order(7);
  EXPECT_EQ(at(1, 1), kBlue);
}

TEST_F(Masks, TheCutFollowsATurnedMirroredFood) {
  food->object().set_rotation({0, 0, 90});
  food->set_flip_x(true);
  food->object().set_local_scale({1, 0.5f, 1});  // 4 units wide, 2 tall before the turn
  mask({0.6f, 1.2f, 0});
  EXPECT_EQ(at(0.6f, 1.2f), kBlue);
  EXPECT_EQ(at(-0.6f, -1.2f), kWhite);
  EXPECT_EQ(at(1.5f, 0), kBlue) << "turned, the food is 2 units wide";
}

}  // namespace
