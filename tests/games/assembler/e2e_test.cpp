// The shipped assembler scene end to end, driven by tests/e2e/assembler.script.json on the
// headless clock: all 22 parts of the four groups dragged onto their outlines, then the pose
// change. The screens at the start, along the way and at the end go to <build>/e2e-screens for
// a person to look at; the state dump is checked at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "app/SceneStart.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/StateDump.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/ScreenBounds.h"
#include "tests/support/Screens.h"
#include "tests/support/ShotRun.h"
#include "tests/support/StateQuery.h"
#include "tests/support/TestGame.h"

namespace {

using test::component_of;
using test::object_at;

namespace fs = std::filesystem;
using nlohmann::ordered_json;

const char* const kScene = "assets/scenes/assembler.scene.json";
const char* const kScript = "tests/e2e/assembler.script.json";

// Loose parts by group; each pairs with the slot of its name under /Stage/Robot/Slots.
const std::vector<std::vector<std::string>> kGroups = {
    {"Body", "ChestPanel", "Head", "EarLeft", "EarRight", "ArmLeft", "ArmRight"},
    {"LegLeft", "LegRight", "FootLeft", "FootRight", "Belt"},
    {"HandLeft", "HandRight", "KneeLeft", "KneeRight"},
    {"Antenna", "Helmet", "ShoulderLeft", "ShoulderRight", "GauntletLeft", "GauntletRight"},
};

const std::vector<test::Shot> kShots = {
    {0.9, "assembler_1_start.png"},         {7.5, "assembler_2_first_group.png"},
    {15.0, "assembler_3_halfway.png"},      {27.5, "assembler_4_last_group.png"},
    {32.5, "assembler_5_cover.png", true},  {35.5, "assembler_6_fading.png"},
    {38.5, "assembler_7_second_stage.png"},
};
constexpr double kEnd = 39;

class AssemblerScene : public ::testing::Test {
 protected:
  test::TestGame t_;
};

TEST_F(AssemblerScene, EveryPartDraggedOntoItsSlotReachesTheSecondStage) {
  engine::Game& game = t_.game();
  // Each group moves the robot; its head must not leave the top nor its feet sink under the
  // banner that the scene shows. The finished robot bobs up and down on the second stage and
  // must stay clear of the banner too.
  const test::ShotRun run =
      test::play_with_shots(game, kScene, kScript, kEnd, kShots, [](engine::Game& g) {
        return test::sprites_outside_view(g, "/Stage/Robot/", test::kBannerShare) +
               test::sprites_outside_view(g, "/FinishedStage/Robot/", test::kBannerShare);
      });
  EXPECT_EQ(run.shots, kShots.size());
  EXPECT_EQ(run.first_outside, "") << "the robot left the screen or went under the banner";

  const ordered_json state = app::build_state(game);
  for (std::size_t g = 0; g < kGroups.size(); ++g) {
    for (const std::string& name : kGroups[g]) {
      const std::string part = "/Parts" + std::to_string(g + 1) + "/" + name;
      const ordered_json* loose = object_at(state, part);
      ASSERT_NE(loose, nullptr) << part;
      EXPECT_FALSE((*loose)["active"].get<bool>()) << part << " was placed";
      const ordered_json* slot = object_at(state, "/Stage/Robot/Slots/" + name);
      ASSERT_NE(slot, nullptr) << name;
      // The first group's outlines are on their slots; a later group's travel with its parts, so
      // they show only while that group is being built and never wash out the parts before it.
      if (g == 0) {
        EXPECT_FALSE((*component_of(*slot, "SpriteRenderer"))["enabled"].get<bool>()) << name;
      } else {
        EXPECT_EQ(component_of(*slot, "SpriteRenderer"), nullptr) << name;
        const std::string outline =
            "/Parts" + std::to_string(g + 1) + "/Outlines/" + name + "Outline";
        ASSERT_NE(object_at(state, outline), nullptr) << outline;
        EXPECT_FALSE((*object_at(state, outline))["activeInHierarchy"].get<bool>()) << outline;
      }
      EXPECT_EQ(component_of(*slot, "BoxCollider2D"), nullptr) << name << " fired once";
      const ordered_json* built = object_at(state, "/Stage/Robot/Built/" + name);
      EXPECT_TRUE((*built)["active"].get<bool>()) << name << " shows on the robot";
    }
  }

  // The second stage, shown behind the cover, which has faded away.
  for (const char* gone : {"/Stage", "/TrayLeft", "/TrayRight", "/Parts4"})
    EXPECT_FALSE((*object_at(state, gone))["active"].get<bool>()) << gone;
  for (const char* come : {"/FinishedStage", "/Celebration", "/Canvas/WayOn"})
    EXPECT_TRUE((*object_at(state, come))["active"].get<bool>()) << come;
  const ordered_json* cover = object_at(state, "/CoverCanvas/Cover");
  EXPECT_TRUE((*cover)["active"].get<bool>());
  EXPECT_LE((*component_of(*cover, "Image"))["color"][3].get<double>(), 0.0) << "faded out";
  // The celebration drawn on the cover went with it.
  for (const char* on_cover : {"/CoverCanvas/Cover/Stars/Star2", "/CoverCanvas/Cover/Praise"})
    EXPECT_EQ((*component_of(*object_at(state, on_cover), "Image"))["color"][3].get<double>(), 0.0)
        << on_cover;
  EXPECT_FALSE((*object_at(state, "/Hint"))["active"].get<bool>()) << "the hint went at once";

  const ordered_json* robot = object_at(state, "/Stage/Robot");
  EXPECT_NEAR((*robot)["position"][0].get<double>(), 3.8, 1e-3);
  EXPECT_NEAR((*robot)["position"][1].get<double>(), 0.0, 1e-3);

  int placed = 0, fanfare = 0;
  for (const auto& s : state["sounds"]) {
    placed += s["clip"] == "sounds/place.wav";
    fanfare += s["clip"] == "sounds/level_complete.wav";
  }
  EXPECT_EQ(placed, 22) << "one snap sound per placement";
  EXPECT_EQ(fanfare, 1);
  for (const auto& line : state["log"]) {
    const std::string l = line;
    EXPECT_EQ(l.find("rror"), std::string::npos) << l;
  }
}

}  // namespace
