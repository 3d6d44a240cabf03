// Alpha_Value paints its sprite white and adds 0.7 alpha per second of game time, with no upper
// limit: the stored alpha keeps growing past 1.
#include "shell/tweens/Alpha_Value.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/shell/tweens/TweensFixture.h"

namespace tweentest {
namespace {

// Drives the fade on the headless game clock and reads the sprite's colour back once the time has
// run. Each table row gives a starting alpha, a time scale and a run length, and the parameterised
// test turns the row into one sprite and one expected colour. A separate test covers an object
// that has no sprite.
struct FadeCase {
  const char* name;
  float start_alpha;
  float time_scale;
  double seconds;
  float alpha;
};
void PrintTo(const FadeCase& c, std::ostream* os) {
  *os << c.name;
}

class Fades : public TweensGame, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(Fades, GrowAlphaBySevenTenthsPerSecond) {
  const FadeCase& c = GetParam();
  engine::Object& glow = make("Glow");
  auto& sprite = glow.add_component<engine::SpriteRenderer>();
  // Green and blue start away from 1 so that the repaint to white shows; red is 1 from the start.
  sprite.set_color({1, 0.2f, 0.4f, c.start_alpha});
  glow.add_component<Alpha_Value>();
  game.clock().set_time_scale(c.time_scale);
  run(c.seconds);
  const engine::Color got = sprite.color();
  EXPECT_FLOAT_EQ(got.r, 1);
  EXPECT_FLOAT_EQ(got.g, c.seconds > 0 ? 1 : 0.2f);
  EXPECT_FLOAT_EQ(got.b, c.seconds > 0 ? 1 : 0.4f);
  EXPECT_NEAR(got.a, c.alpha, kNear);
}

// Expected alpha is start + 0.7 * time scale * seconds: FromHalf gives 0.5 + 0.7 = 1.2,
// HalfSpeedGameTime 0.7 * 0.5 = 0.35.
INSTANTIATE_TEST_SUITE_P(Table, Fades,
                         ::testing::Values(FadeCase{"OneSecond", 0, 1, 1, 0.7f},
                                           FadeCase{"PastOpaqueUnclamped", 0, 1, 3, 2.1f},
                                           FadeCase{"FromHalf", 0.5f, 1, 1, 1.2f},
                                           FadeCase{"HalfSpeedGameTime", 0, 0.5f, 1, 0.35f},
                                           FadeCase{"PausedStillTurnsWhite", 0.1f, 0, 2, 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

using AlphaValueTest = TweensGame;

TEST_F(AlphaValueTest, WithoutASpriteItWarnsOnceAndDoesNothing) {
  make("Glow").add_component<Alpha_Value>();
  // Counted after the component is added, so the one extra line has to come from the two seconds
  // of frames.
  const std::size_t before = game.log().lines().size();
  run(2);
  EXPECT_EQ(game.log().lines().size(), before + 1);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace tweentest
