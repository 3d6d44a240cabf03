// The device's back key in every shipped scene with a back button: it does what that button
// does (the click, then the button's target 0.8 s later). "What a Show!" goes back to the
// selection screen, as every other back button does. The loading screens have none.
#include <gtest/gtest.h>

#include <string>

#include "app/SceneStart.h"
#include "engine/core/Object.h"
#include "tests/support/TestGame.h"

namespace {

struct BackCase {
  const char* scene;
  const char* target;
};

void PrintTo(const BackCase& c, std::ostream* os) {
  *os << c.scene << " -> " << c.target;
}

class ShippedBackKey : public ::testing::TestWithParam<BackCase> {};

TEST_P(ShippedBackKey, GoesWhereTheBackButtonGoes) {
  test::TestGame t;
  t.load(GetParam().scene);
  t.advance(1.0);
  t.key_back();
  EXPECT_TRUE(t.log_contains("back key: /Canvas/BackButton"));
  t.advance(0.7);
  EXPECT_EQ(app::current_scene(t.game()).name, GetParam().scene) << "the button waits 0.8 s";
  t.advance(0.3);
  EXPECT_EQ(app::current_scene(t.game()).name, GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ShippedBackKey,
    ::testing::Values(BackCase{"Selection", "Main_Menu"}, BackCase{"Demo", "Selection"},
                      BackCase{"Demo_Selection", "Selection"}, BackCase{"Assembler", "Selection"},
                      BackCase{"Armor", "Selection"}, BackCase{"Colouring", "Selection"},
                      BackCase{"Robot_Face", "Selection"}, BackCase{"Wheel_Show", "Selection"},
                      BackCase{"Piggy_Bank", "Selection"}, BackCase{"Eat_Biscuit", "Selection"},
                      BackCase{"Dress_Up", "Selection"}, BackCase{"More_Games", "Main_Menu"},
                      BackCase{"Featured_Apps", "More_Games"}),
    [](const auto& info) { return std::string(info.param.scene); });

}  // namespace

namespace {

// A loading screen has no back button: its target is already loading, held until "Tap to
// play!". The key leaves the screen and its load alone, while the bar fills and at the tap
// prompt, and the tap still opens the target.
class LoadingScreenBackKey : public ::testing::TestWithParam<BackCase> {};

TEST_P(LoadingScreenBackKey, IsIgnoredAndTapToPlayStillOpensTheTarget) {
  test::TestGame t;
  t.load(GetParam().scene);
  t.advance(0.5);
  t.key_back();
  engine::Object* tap_to_play = t.find("/Canvas/TapToContinue");
  ASSERT_GE(t.seconds_until(15, [&] { return tap_to_play->active_self(); }), 0);
  t.advance(0.5);
  t.key_back();
  t.advance(1.5);
  EXPECT_FALSE(t.log_contains("back key:"));
  EXPECT_EQ(app::current_scene(t.game()).name, GetParam().scene);
  t.tap("/Canvas/TapToContinue");
  EXPECT_GE(
      t.seconds_until(5, [&] { return app::current_scene(t.game()).name == GetParam().target; }),
      0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, LoadingScreenBackKey,
                         ::testing::Values(BackCase{"Loading_Screen", "Demo"},
                                           BackCase{"Loading_Assembler", "Assembler"},
                                           BackCase{"Loading_Armor", "Armor"},
                                           BackCase{"Loading_Colouring", "Colouring"},
                                           BackCase{"Loading_Runner", "Robot_Runner"},
                                           BackCase{"Loading_MoreGames", "More_Games"}),
                         [](const auto& info) { return std::string(info.param.scene); });

TEST(ShippedBackKey, ClosesTheNotEnoughCoinPopupAndStaysOnTheScreen) {
  test::TestGame t;
  t.load("Selection");
  t.advance(1.5);
  t.tap("/Canvas/Entries/ArmorUp/Lock_ArmorUp");  // no coins
  t.advance(0.8);
  ASSERT_TRUE(t.find("/Canvas/NotEnoughCoinPopup")->active_self());
  t.key_back();
  t.advance(1.0);
  EXPECT_FALSE(t.find("/Canvas/NotEnoughCoinPopup")->active_self());
  EXPECT_EQ(app::current_scene(t.game()).name, "Selection");
}

}  // namespace
