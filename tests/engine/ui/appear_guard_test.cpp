// A button that appears while a finger is held (a game-over panel popping up under a child who
// is still flying) ignores presses for half a second of real time, so the finger's next tap,
// meant for the game, does not press it. A panel opened by a tap takes the next tap at once.
#include <string>

#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Button;
using engine::Vec2;

using Ui = test::UiGame;

constexpr Vec2 kCentre{640, 360};
constexpr Vec2 kPlayfield{100, 650};  // nothing of the UI there: the game's own touch area

struct GuardCase {
  std::string name;
  bool held_when_shown;
  double tap_after;  // real seconds after the panel appeared
  int clicks;
};

class AppearGuard : public test::UiGame, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(AppearGuard, PressesWaitForTheGuard) {
  const GuardCase& c = GetParam();
  engine::Object& panel = canvas("GameOver");
  panel.set_active(false);
  Button& home = button("Home", panel, {0, 0});
  int clicks = 0;
  home.add_listener([&] { ++clicks; });

  if (c.held_when_shown) down(kPlayfield);
  panel.set_active(true);
  const double shown = game.clock().real_time();
  if (c.held_when_shown) up(kPlayfield);
  while (game.clock().real_time() - shown < c.tap_after - 1e-9) game.step();
  tap(kCentre);
  EXPECT_EQ(clicks, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, AppearGuard,
                         ::testing::Values(GuardCase{"HeldTapAtOnce", true, 0.05, 0},
                                           GuardCase{"HeldTapBeforeHalfASecond", true, 0.45, 0},
                                           GuardCase{"HeldTapAfterHalfASecond", true, 0.52, 1},
                                           GuardCase{"NoFingerTapAtOnce", false, 0.02, 1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Ui, AGuardCountsRealTimeSoAPausedGameStillLetsGo) {
  engine::Object& panel = canvas("Paused");
  panel.set_active(false);
  Button& resume = button("Resume", panel, {0, 0});
  int clicks = 0;
  resume.add_listener([&] { ++clicks; });
  down(kPlayfield);
  game.clock().set_time_scale(0);
  panel.set_active(true);
  up(kPlayfield);
  for (int i = 0; i < 35; ++i) game.step();
  tap(kCentre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Ui, APanelOpenedByATapTakesTheNextTapAtOnce) {
  engine::Object& menu = canvas("Menu");
  Button& open = button("Open", menu, {0, -200});
  engine::Object& panel = canvas("Panel", 1);
  panel.set_active(false);
  Button& ok = button("Ok", panel, {0, 0});
  open.add_listener([&] { panel.set_active(true); });
  int clicks = 0;
  ok.add_listener([&] { ++clicks; });
  tap({640, 560});
  ASSERT_TRUE(panel.active_self());
  tap(kCentre);
  EXPECT_EQ(clicks, 1) << "the click comes on the release, when no finger is held";
}

}  // namespace
