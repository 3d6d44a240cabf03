// The shipped armor scene end to end, driven by tests/e2e/armor.script.json on the headless
// clock: every piece of the four phases dragged onto its slot, then the finale. The screens at
// the start, halfway and at the end go to <build>/e2e-screens for a person to look at; the state
// dump is checked at the end.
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
#include "tests/support/LogLines.h"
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

const char* const kScene = "assets/scenes/armor.scene.json";
const char* const kScript = "tests/e2e/armor.script.json";

// Loose piece, its slot holder (the group's slots under the robot).
struct Piece {
  const char* group;
  const char* holder;
  const char* name;
};
const std::vector<Piece> kPieces = {
    {"Parts4", "Slots1", "EarLeft"},      {"Parts4", "Slots1", "EarRight"},
    {"Parts4", "Slots1", "Antenna"},      {"Parts4", "Slots1", "ChestPanel"},
    {"Parts3", "Slots2", "KneeLeft"},     {"Parts3", "Slots2", "KneeRight"},
    {"Parts3", "Slots2", "BootLeft"},     {"Parts3", "Slots2", "BootRight"},
    {"Parts2", "Slots3", "HandLeft"},     {"Parts2", "Slots3", "HandRight"},
    {"Parts2", "Slots3", "GauntletLeft"}, {"Parts2", "Slots3", "GauntletRight"},
    {"Parts1", "Slots4", "Chest"},        {"Parts1", "Slots4", "Belt"},
    {"Parts1", "Slots4", "ShoulderLeft"}, {"Parts1", "Slots4", "ShoulderRight"},
    {"Parts1", "Slots4", "Helmet"},
};

const std::vector<test::Shot> kShots = {
    {0.9, "armor_1_start.png"},    {8.8, "armor_2_knees_and_boots.png"},
    {16.4, "armor_3_halfway.png"}, {22.9, "armor_4_last_pieces.png"},
    {33.0, "armor_5_fading.png"},  {37.5, "armor_6_finale.png"},
};
constexpr double kEnd = 38;

class ArmorScene : public ::testing::Test {
 protected:
  test::TestGame t_;
};

TEST_F(ArmorScene, EveryPieceDraggedOntoItsSlotReachesTheFinale) {
  engine::Game& game = t_.game();
  // Every phase moves the robot; none may push a part of it (the head above all) off screen.
  // The scene shows the banner: its assembler controller asks for it. The finale's ribbon and
  // next arrow must stay clear of it as well.
  const test::ShotRun run =
      test::play_with_shots(game, kScene, kScript, kEnd, kShots, [](engine::Game& g) {
        return test::sprites_outside_view(g, "/Robot/", test::kBannerShare) +
               test::images_outside_screen(g, "/FinaleStage/StageCanvas/", test::kBannerShare);
      });
  EXPECT_EQ(run.shots, kShots.size());
  EXPECT_EQ(run.first_outside, "")
      << "the robot or the finale's controls left the screen or went under the banner";

  const ordered_json state = app::build_state(game);
  EXPECT_EQ(state["scene"]["name"], "Armor");
  for (const Piece& p : kPieces) {
    SCOPED_TRACE(p.name);
    const ordered_json* loose = object_at(state, std::string("/") + p.group + "/" + p.name);
    ASSERT_NE(loose, nullptr);
    EXPECT_FALSE((*loose)["active"].get<bool>()) << "placed pieces leave the tray";
    const ordered_json* slot =
        object_at(state, std::string("/Robot/Body/") + p.holder + "/" + p.name);
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE((*component_of(*slot, "SpriteRenderer"))["enabled"].get<bool>())
        << "the outline is gone";
    EXPECT_EQ(component_of(*slot, "BoxCollider2D"), nullptr) << "the slot cannot fire again";
    EXPECT_EQ(component_of(*slot, "Rigidbody2D"), nullptr);
    const ordered_json* worn = object_at(state, std::string("/Robot/Body/Worn") + p.name);
    ASSERT_NE(worn, nullptr);
    EXPECT_TRUE((*worn)["active"].get<bool>()) << "the piece is on the robot";
  }

  const ordered_json* controller = object_at(state, "/ArmorController");
  ASSERT_NE(controller, nullptr);
  const ordered_json& counts = *component_of(*controller, "Armor_MainController");
  EXPECT_EQ(counts["_partsCount2"], 4);
  EXPECT_EQ(counts["_partsCount1"], 4);
  EXPECT_EQ(counts["_partsCount"], 4);
  EXPECT_EQ(counts["_partsCount3"], 5);
  EXPECT_FALSE(counts["isblack"].get<bool>()) << "the fade has run its 5 s";

  // The finale: the stage is up and the cover faded out, past transparent.
  EXPECT_TRUE((*object_at(state, "/FinaleStage"))["active"].get<bool>());
  const ordered_json* fade = object_at(state, "/FadeCanvas/Fade");
  ASSERT_NE(fade, nullptr);
  EXPECT_TRUE((*fade)["active"].get<bool>());
  EXPECT_NEAR((*component_of(*fade, "Image"))["color"][3].get<double>(), -0.75, 0.02);
  const ordered_json* robot = object_at(state, "/Robot");
  EXPECT_TRUE((*component_of(*robot, "MoveTweenHelper"))["enabled"].get<bool>())
      << "the robot plays its own move";
  EXPECT_NEAR((*robot)["localPosition"][0].get<double>(), 0, 1e-3) << "back in its place";

  int snaps = 0;
  for (const auto& s : state["sounds"]) snaps += s["clip"] == "sounds/place.wav";
  EXPECT_EQ(snaps, 17) << "one snap per piece";
  for (const std::string& line : test::error_like_lines(state["log"])) ADD_FAILURE() << line;
}

}  // namespace
