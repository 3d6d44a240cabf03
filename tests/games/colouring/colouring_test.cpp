// The colouring scene's controller and touchable pieces over small fixture scenes: colour
// choices and their bounds, the click after each change, the coin total, the share button, and
// the tint cycle of each piece under real taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"
#include "games/colouring/Color_Controller.h"
#include "games/colouring/Color_pick.h"
#include "tests/games/colouring/ColouringGame.h"

namespace {

using colouringtest::ColouringGame;
using colouringtest::fixture;

Color_Controller& controller(ColouringGame& g) {
  return *g.find("/Controller")->get_component<Color_Controller>();
}

std::string score(ColouringGame& g) {
  return g.find("/Canvas/Score")->get_component<engine::Text>()->text();
}

TEST(Color_Controller, StartShowsTheStoredCoinsAndBecomesTheInstance) {
  ColouringGame g;
  g.game().settings().set_int("HighsSore", 345);
  g.load(fixture("controller.scene.json"));
  g.step();
  EXPECT_EQ(score(g), "345");
  EXPECT_EQ(Color_Controller::instance, &controller(g));
  // Read once at the start: a balance changed elsewhere afterwards is not picked up.
  g.game().settings().set_int("HighsSore", 1);
  g.advance(0.5);
  EXPECT_EQ(score(g), "345");
}

TEST(Color_Controller, NoStoredCoinsShowsZero) {
  ColouringGame g;
  g.load(fixture("controller.scene.json"));
  g.step();
  EXPECT_EQ(score(g), "0");
}

TEST(Color_Controller, TheInstanceGoesWithItsScene) {
  ColouringGame g;
  g.load(fixture("controller.scene.json"));
  g.step();
  ASSERT_NE(Color_Controller::instance, nullptr);
  g.load(fixture("capture.scene.json"));
  g.step();
  EXPECT_EQ(Color_Controller::instance, nullptr);
}

TEST(Color_Controller, AChoiceSwapsBothSpritesThenClicks) {
  struct Case {
    std::vector<int> choices;
    const char* armor;
    const char* head;
    int clicks;
  };
  const Case cases[] = {
      {{1}, "art/colour_armor_1.svg", "art/colour_head_1.svg", 1},
      {{2}, "art/colour_armor_2.svg", "art/colour_head_2.svg", 1},
      {{2, 1}, "art/colour_armor_1.svg", "art/colour_head_1.svg", 2},
      // The same colour twice looks the same but clicks twice.
      {{1, 1}, "art/colour_armor_1.svg", "art/colour_head_1.svg", 2},
      // Outside 1..2: nothing changes and nothing plays.
      {{0}, "art/colour_robot_body.svg", "art/colour_robot_head.svg", 0},
      {{3}, "art/colour_robot_body.svg", "art/colour_robot_head.svg", 0},
      {{-1}, "art/colour_robot_body.svg", "art/colour_robot_head.svg", 0},
      {{2, 7}, "art/colour_armor_2.svg", "art/colour_head_2.svg", 1},
  };
  for (const Case& c : cases) {
    ColouringGame g;
    g.load(fixture("controller.scene.json"));
    g.step();
    for (int a : c.choices) controller(g).OnClickColorPik(a);
    g.step();
    const std::string label = ::testing::PrintToString(c.choices);
    EXPECT_EQ(g.sprite_of("/Robot/Armor"), c.armor) << label;
    EXPECT_EQ(g.sprite_of("/Robot/Head"), c.head) << label;
    EXPECT_EQ(g.clicks(), c.clicks) << label;
    EXPECT_TRUE(g.errors.empty()) << label;
  }
}

TEST(Color_Controller, WithoutASoundManagerTheColourStillChanges) {
  ColouringGame g;
  g.load(fixture("silent.scene.json"));
  g.step();
  controller(g).OnClickColorPik(2);
  g.step();
  EXPECT_EQ(g.sprite_of("/Robot/Armor"), "art/colour_armor_2.svg");
  EXPECT_EQ(g.clicks(), 0);
  EXPECT_TRUE(g.errors.empty());
}

TEST(Color_Controller, TheShareButtonSharesOneCaptureAndClicks) {
  ColouringGame g;
  g.load(fixture("controller.scene.json"));
  g.step();
  controller(g).OnclickShareImage();
  EXPECT_EQ(g.clicks(), 1);
  g.step(2);
  const auto shares = g.state()["shares"];
  ASSERT_EQ(shares.size(), 1u);
  ASSERT_EQ(shares[0]["files"].size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(shares[0]["files"][0].get<std::string>()));
}

TEST(Color_Controller, WithoutAScreenshotServiceTheShareStopsBeforeTheClick) {
  ColouringGame g;
  g.load(fixture("silent.scene.json"));
  g.step();
  // As a scene button calls it: the engine's guard turns the failure into an error line.
  const engine::OpInfo* share = controller(g).type().find_op("OnclickShareImage");
  ASSERT_NE(share, nullptr);
  g.game().guard(&controller(g), "OnclickShareImage", [&] { share->call(controller(g), {}); });
  g.step(3);
  EXPECT_TRUE(g.state()["shares"].empty());
  ASSERT_EQ(g.errors.size(), 1u);
  EXPECT_NE(g.errors[0].find("GeneralScript"), std::string::npos) << g.errors[0];
}

// ---- Color_pick -------------------------------------------------------------------------------

engine::Color tint(ColouringGame& g, const std::string& path) {
  return g.renderer(path).color();
}

TEST(Color_pick, EachTapShowsTheNextOfTheFirstFourColoursAndGoesRound) {
  struct Case {
    const char* piece;
    std::vector<engine::Color> after_each_tap;
  };
  const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, yellow{1, 1, 0, 1};
  const engine::Color cyan{0, 1, 1, 1}, black{0, 0, 0, 1}, white{1, 1, 1, 1};
  const Case cases[] = {
      // Five colours given: the fifth is never used, the fifth tap starts again at the first.
      {"/Robot/Four", {red, green, blue, yellow, red, green}},
      // A list shorter than four goes round what it has.
      {"/Robot/Two", {cyan, black, cyan, black}},
      // No colours: the piece stays as it is.
      {"/Robot/Bare", {white, white}},
  };
  for (const Case& c : cases) {
    ColouringGame g;
    g.load(fixture("controller.scene.json"));
    g.step();
    for (std::size_t i = 0; i < c.after_each_tap.size(); ++i) {
      g.tap(c.piece);
      const engine::Color got = tint(g, c.piece);
      const engine::Color& want = c.after_each_tap[i];
      EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
          << c.piece << " after tap " << i + 1 << ": " << got.r << "," << got.g << "," << got.b;
    }
    EXPECT_TRUE(g.errors.empty()) << c.piece;
  }
}

TEST(Color_pick, TheCountIsBackToZeroAfterTheFourthTouchAndEachPieceKeepsItsOwn) {
  ColouringGame g;
  g.load(fixture("controller.scene.json"));
  g.step();
  auto& four = *g.find("/Robot/Four")->get_component<Color_pick>();
  auto& two = *g.find("/Robot/Two")->get_component<Color_pick>();
  EXPECT_EQ(four._colorCount, 0) << "the scene's 2 is reset when the piece starts";
  for (int i = 0; i < 3; ++i) g.tap("/Robot/Four");
  EXPECT_EQ(four._colorCount, 3);
  EXPECT_EQ(two._colorCount, 0);
  g.tap("/Robot/Four");
  EXPECT_EQ(four._colorCount, 0);
  g.tap("/Robot/Two");
  EXPECT_EQ(two._colorCount, 1);
  EXPECT_EQ(four._colorCount, 0);
}

}  // namespace
