// PlayGameAds on the fixture's "Ad_Break" scene: a break every 35 s of game time (cover shown,
// fade restarted, cover gone 2 s later), and none while the game stands at time scale 0.
#include "engine/anim/Animator.h"
#include "shell/tweens/PlayGameAds.h"
#include "tests/shell/tweens/TweensFixture.h"

namespace tweentest {
namespace {

// Records when the cover appears and disappears over a run and compares those times with a table.
// A callback in the run samples the cover, turns each change into a timestamp, and also sets the
// time scale to 0 during the row's pause. Times are in real seconds, so a pause shows up as a
// shift in the expected values. The last test calls PlayAds directly, without waiting for the
// timer.
struct BreakCase {
  const char* name;
  double pause_from, pause_to;  // real seconds at time scale 0; from == to: no pause
  double run_for;
  std::vector<double> shown, hidden;  // real seconds after the start
};
void PrintTo(const BreakCase& c, std::ostream* os) {
  *os << c.name;
}

class Breaks : public TweensGame, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(Breaks, ComeEveryThirtyFiveSecondsOfGameTime) {
  const BreakCase& c = GetParam();
  scenes->load_now("Ad_Break");
  game.step();  // PlayGameAds starts here
  const double t0 = game.clock().real_time();
  engine::Object* cover = game.world().find_path("/Cover");
  auto* fade = game.world().find("Black")->get_component<engine::Animator>();

  std::vector<double> shown, hidden;
  std::vector<float> fade_time_when_shown;
  bool was_shown = false;
  run_watching(c.run_for, [&] {
    const double t = game.clock().real_time() - t0;
    game.clock().set_time_scale(t >= c.pause_from && t < c.pause_to ? 0 : 1);
    const bool on = cover->active_self();
    if (on && !was_shown) {
      shown.push_back(t);
      // Read at the moment the cover appears. A fade that was not restarted would carry its time
      // over from before, which the check against 1.5 frames below would catch.
      fade_time_when_shown.push_back(fade->state_time());
    }
    if (!on && was_shown) hidden.push_back(t);
    was_shown = on;
  });

  // Both counts must match before the loop, which indexes the hidden times by the number of shown
  // ones.
  ASSERT_EQ(shown.size(), c.shown.size());
  ASSERT_EQ(hidden.size(), c.hidden.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_NEAR(shown[i], c.shown[i], 1.5 * kFrame) << "break " << i;
    EXPECT_NEAR(hidden[i], c.hidden[i], 1.5 * kFrame) << "break " << i;
    EXPECT_LE(fade_time_when_shown[i], 1.5 * kFrame) << "the fade restarts with break " << i;
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Pauses push later times back by their length: 10 to 100 is 90 s, so the break comes at 35 + 90 =
// 125. In PauseHoldsTheCover the 4 s pause falls while the cover is up, so it goes at 37 + 4 = 41
// rather than 37.
INSTANTIATE_TEST_SUITE_P(
    Table, Breaks,
    ::testing::Values(BreakCase{"Unpaused", 0, 0, 75, {35, 70}, {37, 72}},
                      BreakCase{"NothingBeforeThirtyFiveSeconds", 0, 0, 34.9, {}, {}},
                      BreakCase{"PausedBeforeTheFirstBreak", 10, 100, 99, {}, {}},
                      BreakCase{"PauseDelaysTheBreakByItsLength", 10, 100, 130, {125}, {127}},
                      BreakCase{"PauseHoldsTheCover", 36, 40, 45, {35}, {41}}),
    [](const auto& info) { return std::string(info.param.name); });

using PlayGameAdsTest = TweensGame;

TEST_F(PlayGameAdsTest, ABreakEndsEvenWhenTheFadeHasNoAnimator) {
  engine::Object& black = make("Black");
  engine::Object& cover = make("Cover");
  // Hidden first, so the check after PlayAds proves that the call itself showed the cover.
  cover.set_active(false);
  auto& ads = make("Breaks").add_component<PlayGameAds>();
  ads.black = &black;
  ads.Panel = &cover;

  ads.PlayAds();
  EXPECT_TRUE(cover.active_self());
  run(2.1);
  EXPECT_FALSE(cover.active_self());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace tweentest
