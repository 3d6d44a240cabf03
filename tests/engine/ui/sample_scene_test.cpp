// The documentation's sample scene (docs/examples/sample.scene.json), loaded as a game loads it
// and drawn offscreen, compared with the committed picture tests/fixtures/render/sample_scene.png.
//
// After an intended change to the scene, the art or the renderer, regenerate the picture with
//   RW_UPDATE_GOLDEN=1 build/tests/engine/ui/test_engine_ui --gtest_filter='Sample*'
// (from the repository root) and look at it before committing it.
#include <cstdlib>
#include <filesystem>

#include "engine/render/ImageCodec.h"
#include "engine/render/WindowBackend.h"
#include "engine/scene/Install.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/Display.h"

namespace {

const std::filesystem::path kRoot = RW_SOURCE_DIR;
const std::filesystem::path kScene = kRoot / "docs/examples/sample.scene.json";
const std::filesystem::path kExpected = kRoot / "tests/fixtures/render/sample_scene.png";

// Channels may differ by this much (font and SVG rasterisers of other library builds), and
// this share of pixels may differ by more.
constexpr int kChannelTolerance = 8;
constexpr double kOutlierShare = 0.002;

struct Sample : test::UiGame {
  void SetUp() override {
    UiGame::SetUp();
    engine::install_scene(game, engine::BuildList{}).load_file_now(kScene);
  }
};

TEST_F(Sample, LoadsTheObjectsTheDocsDescribe) {
  for (const char* path : {"/Main Camera", "/Background", "/Robot", "/Robot/Sparkle", "/Coin",
                           "/Canvas/Title/Label", "/Canvas/Play", "/Canvas/Play/Label",
                           "/Canvas/Coins/Amount", "/Canvas/Sound", "/Canvas/Hint"})
    EXPECT_TRUE(game.world().find_path(path)) << path;
  EXPECT_EQ(game.world().find_path("/Canvas/Play/Label")->get_component<engine::Text>()->text(),
            "Play");
  // Presses on the label reach the button under it.
  auto at = input->locate(*game.world().find_path("/Canvas/Play/Label"));
  ASSERT_TRUE(at);
  EXPECT_EQ(ui->hit_test(*at), game.world().find_path("/Canvas/Play"));
}

TEST_F(Sample, TappingPlayClicksIt) {
  auto* play = game.world().find_path("/Canvas/Play")->get_component<engine::Button>();
  int clicks = 0;
  play->add_listener([&] { ++clicks; });
  tap(*input->locate(play->object()));
  EXPECT_EQ(clicks, 1);
}

TEST_F(Sample, OffscreenFrameMatchesTheExpectedPicture) {
  game.step();
  auto frame = render->capture();
  if (std::getenv("RW_UPDATE_GOLDEN")) {
    ASSERT_TRUE(engine::write_file(kExpected, engine::encode_png(*frame)));
    GTEST_SKIP() << "wrote " << kExpected;
  }
  ASSERT_TRUE(std::filesystem::exists(kExpected))
      << kExpected << " is missing: regenerate it as the file header says";
  auto expected = engine::load_image_file(kExpected, kExpected.string());
  ASSERT_EQ(expected->width(), frame->width());
  ASSERT_EQ(expected->height(), frame->height());
  long outliers = 0;
  for (int y = 0; y < frame->height(); ++y)
    for (int x = 0; x < frame->width(); ++x) {
      const auto a = frame->pixel(x, y), b = expected->pixel(x, y);
      for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > kChannelTolerance) {
          ++outliers;
          break;
        }
    }
  const long allowed = static_cast<long>(kOutlierShare * frame->width() * frame->height());
  EXPECT_LE(outliers, allowed);
  if (outliers > allowed) {
    const auto out = std::filesystem::path(RW_BINARY_DIR) / "sample_scene.actual.png";
    engine::write_file(out, engine::encode_png(*frame));
    ADD_FAILURE() << "the frame differs; it is in " << out;
  }
}

// The window backend draws the same frame. Under a display (or SDL's dummy video driver, as
// ctest sets) it opens a real window; set RW_WINDOW_SHOT to keep its screenshot.
TEST(SampleWindow, WindowBackendDrawsTheSample) {
  engine::Game game(
      engine::GameOptions{.headless = false, .seed = 1, .asset_root = (kRoot / "assets").string()});
  game.log().set_stderr(false);
  engine::install_input(game);
  engine::RenderOptions options;
  options.headless = false;
  engine::RenderSystem* render = nullptr;
  try {
    render = &engine::install_render(game, options);
  } catch (const std::exception& e) {
    if (!test::why_no_window().empty()) GTEST_SKIP() << test::why_no_window();
    FAIL() << "no window opened: " << e.what();
  }
  engine::install_ui(game);
  engine::install_scene(game, engine::BuildList{}).load_file_now(kScene);
  EXPECT_FALSE(render->headless());
  for (int i = 0; i < 5; ++i) game.step(1.0 / 60);
  EXPECT_EQ(render->frames_drawn(), 5);
  auto frame = render->capture();
  EXPECT_EQ(render->frames_drawn(), 5);  // the frame of this step was drawn already
  EXPECT_EQ(frame->width(), 1280);
  EXPECT_EQ(frame->height(), 720);
  auto expected = engine::load_image_file(kExpected, kExpected.string());
  long close = 0;
  for (int y = 0; y < 720; y += 4)
    for (int x = 0; x < 1280; x += 4) {
      const auto a = frame->pixel(x, y), b = expected->pixel(x, y);
      if (std::abs(a[0] - b[0]) <= 24 && std::abs(a[1] - b[1]) <= 24 && std::abs(a[2] - b[2]) <= 24)
        ++close;
    }
  EXPECT_GT(close, 320 * 180 * 95 / 100);
  if (const char* shot = std::getenv("RW_WINDOW_SHOT")) {
    EXPECT_TRUE(render->write_png(shot));
  }
}

}  // namespace
