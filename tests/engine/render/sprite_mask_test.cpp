// SpriteMask cuts its shape out of the sprites in its sorting range, so what lies below shows
// through; it draws nothing itself, bites add up, and a mask that goes takes its hole with it.
// The hole has the very shape the renderer gives the mask's sprite, turned, scaled and mirrored,
// and a frame of asymmetric bites matches tests/fixtures/render/sprite_mask_cut.png; after an
// intended change regenerate it with
//   RW_UPDATE_GOLDEN=1 build/tests/engine/render/test_engine_render --gtest_filter='Masks.*'
// (from the repository root) and look at it before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/ImageCodec.h"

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
  // An L of 3 x 3 texels a unit wide: a stem on the left, a foot to the right at the bottom.
  // Nothing about it is symmetric, so a turn or a mirror that the cut missed shows.
  static std::shared_ptr<engine::Sprite> ell() {
    auto t = engine::Texture::create(3, 3);
    for (int y = 0; y < 3; ++y) t->set_pixel(0, y, kWhite);
    t->set_pixel(1, 2, kWhite);
    t->set_pixel(2, 2, kWhite);
    return engine::Sprite::create(t, {0, 0, 3, 3}, {0.5f, 0.5f}, 3);
  }
  engine::SpriteMask& mask(engine::Vec3 at, int back = 5, int front = 5,
                           std::shared_ptr<engine::Sprite> shape = big(kWhite, 1)) {
    engine::Object& o = game.world().create("Bite");
    o.set_position(at);
    auto& m = o.add_component<engine::SpriteMask>();
    m.sprite = std::move(shape);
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

struct Pose {
  const char* name;
  engine::Vec3 at, rotation, scale;
};

// The mask's own sprite drawn in red under the food with the mask's pose: wherever the food is
// cut, red must show, and the red must show nowhere else.
TEST_F(Masks, TheHoleHasTheShapeOfTheMaskSpriteInEveryPose) {
  const Pose poses[] = {
      {"upright", {0.5f, 0.3f, 0}, {0, 0, 0}, {1, 1, 1}},
      {"turned", {0.5f, 0.3f, 0}, {0, 0, 30}, {1, 1, 1}},
      {"stretched", {-0.4f, 0.2f, 0}, {0, 0, 0}, {1.5f, 0.8f, 1}},
      {"mirrored", {0.5f, 0.3f, 0}, {0, 0, 0}, {-1, 1, 1}},
      {"upside down", {0.5f, 0.3f, 0}, {0, 0, 0}, {1, -1, 1}},
      {"mirrored and turned", {0.2f, -0.3f, 0}, {0, 0, -40}, {-1.2f, 1.4f, 1}},
  };
  constexpr engine::Texture::Pixel kRed{230, 30, 30, 255};
  for (const Pose& p : poses) {
    SCOPED_TRACE(p.name);
    engine::SpriteRenderer& under = sprite("Under", ell(), p.at);
    under.set_sorting_order(1);
    under.set_color({kRed[0] / 255.0f, kRed[1] / 255.0f, kRed[2] / 255.0f, 1});
    under.object().set_rotation(p.rotation);
    under.object().set_local_scale(p.scale);
    engine::SpriteMask& m = mask(p.at, 5, 5, ell());
    m.object().set_rotation(p.rotation);
    m.object().set_local_scale(p.scale);
    auto frame = render->capture();
    int red = 0, wrong = 0;
    // The food covers 2 units around the centre: 144 x 144 pixels.
    for (int y = 360 - 140; y < 360 + 140; ++y)
      for (int x = 640 - 140; x < 640 + 140; ++x) {
        const auto px = frame->pixel(x, y);
        red += px[0] > 150 && px[1] < 100 && px[2] < 100;
        wrong += px == kBlue;  // a hole where the mask's sprite is not
      }
    EXPECT_GT(red, 2000) << "the red L shows through the hole";
    // Edges of a pixel may round either way; a turn or a mirror the cut missed moves hundreds.
    EXPECT_LT(wrong, 200) << "background shows where the mask's sprite does not lie";
    game.world().destroy(under.object());
    game.world().destroy(m.object());
    game.step();
  }
}

TEST_F(Masks, AFrameOfBitesMatchesTheReferencePicture) {
  const std::filesystem::path expected_file =
      std::filesystem::path(RW_SOURCE_DIR) / "tests/fixtures/render/sprite_mask_cut.png";
  engine::SpriteMask& upright = mask({-1, 1, 0}, 5, 5, ell());
  engine::SpriteMask& mirrored = mask({1, 1, 0}, 5, 5, ell());
  mirrored.object().set_local_scale({-1, 1, 1});
  engine::SpriteMask& turned = mask({0, -1, 0}, 5, 5, ell());
  turned.object().set_rotation({0, 0, 90});
  (void)upright;
  // Only the food and its border: 4 units and a little around them.
  auto frame = render->capture();
  auto crop = engine::Texture::create(320, 320);
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 320; ++x) crop->set_pixel(x, y, frame->pixel(480 + x, 200 + y));
  if (std::getenv("RW_UPDATE_GOLDEN")) {
    ASSERT_TRUE(engine::write_file(expected_file, engine::encode_png(*crop)));
    GTEST_SKIP() << "wrote " << expected_file;
  }
  ASSERT_TRUE(std::filesystem::exists(expected_file))
      << expected_file << " is missing: regenerate it as the file header says";
  auto expected = engine::load_image_file(expected_file, expected_file.string());
  ASSERT_EQ(expected->width(), crop->width());
  ASSERT_EQ(expected->height(), crop->height());
  int differ = 0;
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 320; ++x) differ += expected->pixel(x, y) != crop->pixel(x, y);
  EXPECT_EQ(differ, 0) << "pixels unlike " << expected_file;
}

}  // namespace
