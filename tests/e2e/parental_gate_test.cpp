// The shipped desktop configuration puts the grown-up's check in front of the main menu's
// grown-ups' corner and again in front of every link in it: the corner stays shut and More Games
// opens nothing until the numbers are tapped in order, and a wrong number opens nothing at all.
// The tests' own configuration (config/test.json) leaves links and the corner ungated.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/SceneStart.h"
#include "engine/platform/Links.h"
#include "engine/ui/ParentalGate.h"
#include "tests/support/TestGame.h"

namespace {

class MenuLinks : public ::testing::Test {
 protected:
  MenuLinks()
      : t([](app::RunOptions& o) { o.config = app::resolve_default_path("config/desktop.json"); }) {
    t.load("Startup");
    t.seconds_until(10, [&] { return app::current_scene(t.game()).name == "Main_Menu"; });
    t.advance(1.5);
    t.tap("/Canvas/PrivacyPopup/Panel/AcceptButton");
    t.advance(1.0);
    gate = t.game().subsystem<engine::ParentalGate>();
  }
  void tap_number(int i) { t.tap("/ParentalGate/Panel/Number" + std::to_string(i)); }
  void answer() {
    ASSERT_TRUE(gate->showing());
    for (int i : gate->answer()) tap_number(i);
    t.step();
  }
  bool corner_open() { return t.find("/Canvas/GrownUpsPanel")->active_in_hierarchy(); }
  void open_corner() {
    t.tap("/Canvas/GrownUpsButton");
    t.step();
    answer();
    ASSERT_TRUE(corner_open());
  }
  std::size_t opened() { return t.game().links().opened().size(); }

  test::TestGame t;
  engine::ParentalGate* gate = nullptr;
};

TEST_F(MenuLinks, TheCornerOpensOnlyForTheNumbersInOrder) {
  ASSERT_EQ(app::current_scene(t.game()).name, "Main_Menu");
  EXPECT_FALSE(corner_open());
  t.tap("/Canvas/GrownUpsButton");
  t.step();
  ASSERT_TRUE(gate->showing());
  EXPECT_FALSE(corner_open()) << "nothing behind the check before it is answered";
  tap_number(gate->answer()[1]);
  t.step();
  EXPECT_FALSE(gate->showing());
  EXPECT_FALSE(corner_open());
  open_corner();
  EXPECT_EQ(opened(), 0u) << "the corner itself opens no link";
}

TEST_F(MenuLinks, MoreGamesWaitsForTheNumbersInOrder) {
  open_corner();
  t.tap("/Canvas/GrownUpsPanel/Panel/MoreGamesButton");
  t.step();
  ASSERT_TRUE(gate->showing());
  EXPECT_EQ(opened(), 0u);
  for (int i : gate->answer()) tap_number(i);
  EXPECT_EQ(opened(), 1u);
  EXPECT_FALSE(gate->showing());
}

TEST_F(MenuLinks, AWrongNumberOpensNothing) {
  open_corner();
  t.tap("/Canvas/GrownUpsPanel/Panel/RateButton");
  t.step();
  ASSERT_TRUE(gate->showing());
  tap_number(gate->answer()[1]);
  t.step();
  EXPECT_FALSE(gate->showing());
  EXPECT_EQ(opened(), 0u);
  EXPECT_EQ(app::current_scene(t.game()).name, "Main_Menu");
}

// The back key shuts what a grown-up opened, and only that: the menu's own answer to it (the
// rate-us or exit panel) is for the plain menu.
TEST_F(MenuLinks, TheBackKeyShutsTheCheckOrTheCornerAndNothingElse) {
  const auto menu_panel_up = [&] {
    return t.find("/Canvas/MenuPanels/RateUsPopup")->active_in_hierarchy() ||
           t.find("/Canvas/MenuPanels/ExitPopup")->active_in_hierarchy();
  };
  t.tap("/Canvas/GrownUpsButton");
  t.step();
  ASSERT_TRUE(gate->showing());
  t.key_back();
  t.advance(0.5);
  EXPECT_FALSE(gate->showing());
  EXPECT_FALSE(corner_open());
  EXPECT_FALSE(menu_panel_up()) << "the back key shut the check and opened a menu panel as well";

  open_corner();
  t.key_back();
  t.advance(0.5);
  EXPECT_FALSE(corner_open());
  EXPECT_FALSE(menu_panel_up()) << "the back key shut the corner and opened a menu panel as well";

  // On the plain menu the back key still reaches the menu (whose first press after the privacy
  // panel only closes what it thinks is up).
  for (int press = 0; press < 2 && !menu_panel_up(); ++press) {
    t.key_back();
    t.advance(0.5);
  }
  EXPECT_TRUE(menu_panel_up()) << "on the plain menu the back key no longer opens the menu's panel";
}

TEST(TestConfiguration, LeavesLinksUngated) {
  test::TestGame t;
  EXPECT_FALSE(t.game().links().gated());
}

}  // namespace
