// Headless frames are drawn only when captured; captures and PNG screenshots show the frame at
// the logical size.
#include <filesystem>

#include "engine/render/ImageCodec.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/LogLines.h"
#include "tests/support/TempDir.h"

namespace {

using Render = test::RenderGame;

using test::rgba;

TEST_F(Render, HeadlessStepsDrawNothingUntilSomethingCaptures) {
  camera();
  sprite("S", solid(rgba(255, 0, 0)));
  game.advance(1.0);
  EXPECT_EQ(render->frames_drawn(), 0);
  auto first = render->capture();
  EXPECT_EQ(render->frames_drawn(), 1);
  // The same frame again needs no second drawing.
  render->capture();
  EXPECT_EQ(render->frames_drawn(), 1);
  game.step();
  render->capture();
  EXPECT_EQ(render->frames_drawn(), 2);
  EXPECT_EQ(first->width(), 1280);
  EXPECT_EQ(first->height(), 720);
  EXPECT_EQ(render->screen_size(), (engine::Vec2{1280, 720}));
}

TEST_F(Render, CaptureIsOpaqueAndShowsTheCameraBackground) {
  camera({0, 0, -10}, 5, {0.2f, 0.4f, 0.6f, 0.1f});
  auto frame = render->capture();
  EXPECT_EQ(frame->pixel(0, 0), rgba(51, 102, 153, 255));
  EXPECT_EQ(frame->pixel(1279, 719), rgba(51, 102, 153, 255));
}

TEST_F(Render, WithoutACameraTheScreenIsBlackAndSaysWhy) {
  sprite("S", solid(rgba(255, 0, 0)));
  EXPECT_EQ(render->capture()->pixel(640, 360), rgba(0, 0, 0));
  EXPECT_GT(test::count_lines(game.log(), "No camera is rendering"), 0u);
}

TEST_F(Render, WritePngSavesTheFrameAndFailsCleanly) {
  camera({0, 0, -10}, 5, {0, 1, 0, 1});
  const auto dir = std::filesystem::temp_directory_path() / "rw-capture-test";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(render->write_png(dir / "shot.png"));
  auto back = engine::load_image_file(dir / "shot.png", "shot.png");
  EXPECT_EQ(back->width(), 1280);
  EXPECT_EQ(back->pixel(10, 10), rgba(0, 255, 0));
  EXPECT_FALSE(render->write_png(dir / "missing" / "shot.png"));
  std::filesystem::remove_all(dir);
}

// The screenshot is encoded from the frame where it lies, not from the capture's copy: every
// pixel must still be the capture's, with blending that leaves alpha below 255 on the target.
TEST_F(Render, TheScreenshotHoldsEveryPixelOfTheCapture) {
  test::TempDir dir;
  camera({0, 0, -10}, 5, {0.1f, 0.2f, 0.3f, 0.4f});
  auto t = engine::Texture::create(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      t->set_pixel(x, y, rgba(x * 16, y * 16, 255 - x * 8, 40 + (x + y) * 6));
  auto& a = sprite("A", engine::Sprite::create(t, {0, 0, 16, 16}, {0.5f, 0.5f}, 4));
  a.set_color({1, 0.8f, 0.6f, 0.7f});
  sprite("B", engine::Sprite::create(t, {0, 0, 16, 16}, {0.5f, 0.5f}, 3), {1.5f, -1, 0});
  ASSERT_TRUE(render->write_png(dir.path() / "shot.png"));
  const auto back = engine::load_image_file(dir.path() / "shot.png", "shot.png");
  const auto frame = render->capture();
  ASSERT_EQ(back->width(), frame->width());
  ASSERT_EQ(back->height(), frame->height());
  EXPECT_TRUE(back->data() == frame->data());
}

TEST_F(Render, OverlaysDrawOverTheWorldInTheirOrder) {
  camera();
  sprite("S", solid(rgba(255, 0, 0), 4));
  std::vector<int> order;
  render->add_overlay(5, [&](engine::Painter& p) {
    order.push_back(5);
    p.fill_rect({600, 340, 40, 40}, {0, 0, 1, 1});
  });
  const int id = render->add_overlay(1, [&](engine::Painter& p) {
    order.push_back(1);
    p.fill_rect({600, 340, 80, 80}, {0, 1, 0, 1});
  });
  auto frame = render->capture();
  EXPECT_EQ(order, (std::vector<int>{1, 5}));
  EXPECT_EQ(frame->pixel(610, 350), rgba(0, 0, 255));
  EXPECT_EQ(frame->pixel(670, 410), rgba(0, 255, 0));
  EXPECT_EQ(frame->pixel(540, 300), rgba(255, 0, 0));
  render->remove_overlay(id);
  game.step();
  EXPECT_EQ(render->capture()->pixel(670, 410), rgba(255, 0, 0));
}

TEST_F(Render, EditedTexturesAreUploadedAgain) {
  camera();
  auto s = solid(rgba(255, 0, 0));
  sprite("S", s);
  EXPECT_EQ(render->capture()->pixel(640, 360), rgba(255, 0, 0));
  s->texture->fill(rgba(0, 0, 255));
  game.step();
  EXPECT_EQ(render->capture()->pixel(640, 360), rgba(0, 0, 255));
}

// Opaque pictures drawn upright at full alpha are copied instead of blended; everything else must
// still blend. Two sprites share one texture in one frame, so a mode left over from one draw
// would show in the other.
TEST_F(Render, OpaquePicturesAreCopiedButFadedOrTurnedOnesStillBlend) {
  camera({0, 0, -10}, 5, {0, 0, 1, 1});  // blue
  auto red = solid(rgba(255, 0, 0), 2);
  sprite("Upright", red, {-4, 2, 0});
  sprite("Faded", red, {0, 2, 0}).set_color({1, 1, 1, 0.5f});
  sprite("Turned", red, {4, 0, 0}).object().set_rotation({0, 0, 45});
  auto frame = render->capture();
  struct Case {
    const char* what;
    int x, y;
    engine::Texture::Pixel want;
  };
  // 72 px a unit: each square is 144 px wide; the turned one's corners lie on its diagonals.
  const Case cases[] = {
      {"the upright sprite", 352, 216, rgba(255, 0, 0)},
      {"the faded sprite", 640, 216, rgba(128, 0, 127)},
      {"the turned sprite's centre", 928, 360, rgba(255, 0, 0)},
      {"outside the turned sprite, inside its unturned square", 928 - 66, 360 - 66,
       rgba(0, 0, 255)},
  };
  for (const Case& c : cases) {
    const auto got = frame->pixel(c.x, c.y);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.want[i], 2) << c.what << ", channel " << i;
  }
}

// Two pictures laid edge to edge at a fraction of a pixel: rounding the corner and the size apart
// would leave a one-pixel seam of background between them. One pair per row.
TEST_F(Render, PicturesLaidEdgeToEdgeLeaveNoSeam) {
  camera({0, 0, -10}, 5, {0, 0, 1, 1});  // blue; 72 px a unit, the centre at (640, 360)
  const float width = 100.9f;            // pixels
  const float lefts[] = {100.9f, 100.2f, 100.5f, 333.7f};
  for (int row = 0; row < 4; ++row) {
    const float x = (lefts[row] - 640) / 72, y = (360 - (100 + 150 * row)) / 72.0f, w = width / 72;
    sprite("A" + std::to_string(row), solid(rgba(255, 0, 0), w), {x + w / 2, y, 0});
    sprite("B" + std::to_string(row), solid(rgba(255, 0, 0), w), {x + w * 1.5f, y, 0});
  }
  auto frame = render->capture();
  for (int row = 0; row < 4; ++row) {
    const int from = static_cast<int>(lefts[row]) + 2;
    const int to = static_cast<int>(lefts[row] + 2 * width) - 2;
    for (int x = from; x <= to; ++x)
      ASSERT_EQ(frame->pixel(x, 100 + 150 * row), rgba(255, 0, 0))
          << "column " << x << ", pair from " << lefts[row];
  }
}

}  // namespace
