// The device's back key in every shipped scene with a back button: it does what that button
// does (the click, then the button's target 0.8 s later). "What a Show!" goes back to the
// selection screen, as every other back button does.
#include <gtest/gtest.h>

#include <string>

#include "app/SceneStart.h"
#include "tests/support/TestGame.h"

namespace {

struct BackCase {
  const char* scene;
  const char* target;
};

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
                      BackCase{"Dress_Up", "Selection"}),
    [](const auto& info) { return std::string(info.param.scene); });

}  // namespace

namespace {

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
