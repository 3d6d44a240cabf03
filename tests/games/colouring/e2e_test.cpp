// The shipped colouring scene end to end, driven by tests/e2e/colouring.script.json on the
// headless clock: every piece painted by taps, a colour chosen, the locked colour bought with
// coins and chosen, the picture shared, and back to the selection. The screens at the start,
// halfway and at the end go to <build>/e2e-screens for a person to look at; the state dump is
// checked before leaving and at the end.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "app/SceneStart.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/StateDump.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/Screens.h"
#include "tests/support/StateQuery.h"
#include "tests/support/TestGame.h"

namespace {

using test::component_of;
using test::object_at;

namespace fs = std::filesystem;
using nlohmann::ordered_json;

const char* kScene = "assets/scenes/colouring.scene.json";

struct Shot {
  double at;
  const char* file;
};
const std::vector<Shot> kShots = {
    {0.9, "colouring_1_start.png"},
    {4.2, "colouring_2_halfway.png"},
    {10.5, "colouring_3_end.png"},
};

std::string hex(const ordered_json& rgba) {
  char out[8];
  const auto channel = [&](int i) { return static_cast<int>(rgba[i].get<double>() * 255 + 0.5); };
  snprintf(out, sizeof out, "#%02X%02X%02X", channel(0), channel(1), channel(2));
  return out;
}

class ColouringFlow : public ::testing::Test {
 protected:
  test::TestGame t_;
};

TEST_F(ColouringFlow, PaintEveryPieceBuyAColourShareAndGoBack) {
  engine::Game& game = t_.game();
  game.settings().set_int("HighsSore", 40);
  app::open_scene(game, (fs::path(RW_SOURCE_DIR) / kScene).string());
  const app::Script script =
      app::Script::load(fs::path(RW_SOURCE_DIR) / "tests/e2e/colouring.script.json");
  script.check_calls(game.types());
  app::ScriptPlayer player(game, script.steps);
  ordered_json painted;  // the state just before the back button
  std::size_t next_shot = 0;
  while (game.clock().real_time() < 13) {
    test::step_with_script(game, player);
    const double now = game.clock().real_time();
    if (next_shot < kShots.size() && now >= kShots[next_shot].at - 1e-9) {
      ASSERT_TRUE(test::write_screen(game, kShots[next_shot++].file));
    }
    if (painted.is_null() && now >= 10.9) painted = app::build_state(game);
  }
  EXPECT_EQ(next_shot, kShots.size());
  std::cout << "[ screens  ] " << test::screens_dir().string() << "\n";

  ASSERT_EQ(painted["scene"]["name"], "Colouring");
  // Each piece shows the tint its number of taps gives (the fifth tap starts the cycle again).
  const std::map<std::string, std::string> tints = {
      {"LegLeft", "#35A7F2"},   {"LegRight", "#4CD35B"},  {"FootLeft", "#1FC7B6"},
      {"FootRight", "#FF9A1F"}, {"ArmLeft", "#FFD23F"},   {"ArmRight", "#35A7F2"},
      {"HandLeft", "#FFD23F"},  {"HandRight", "#FFD23F"}, {"EarLeft", "#1FC7B6"},
      {"EarRight", "#FF9A1F"},  {"Antenna", "#F5495B"},
  };
  for (const auto& [piece, colour] : tints) {
    const ordered_json* o = object_at(painted, "/Robot/" + piece);
    ASSERT_NE(o, nullptr) << piece;
    EXPECT_EQ(hex((*component_of(*o, "SpriteRenderer"))["color"]), colour) << piece;
  }
  // Colour 3 was chosen, then the bought purple (choice 6).
  EXPECT_EQ((*component_of(*object_at(painted, "/Robot/Armor"), "SpriteRenderer"))["sprite"],
            "art/colour_armor_6.svg");
  EXPECT_EQ((*component_of(*object_at(painted, "/Robot/Head"), "SpriteRenderer"))["sprite"],
            "art/colour_head_6.svg");
  for (int n = 1; n <= 6; ++n) {
    const ordered_json* ring =
        object_at(painted, "/Canvas/Palette/Colour" + std::to_string(n) + "/Ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ((*ring)["active"].get<bool>(), n == 6) << "ring of colour " << n;
  }
  // The lock took 30 of the 40 coins and the coin total on the screen says so.
  EXPECT_EQ(painted["settings"]["HighsSore"]["int"], 10);
  EXPECT_EQ(painted["settings"]["Lock_PurplePaint"]["int"], 1);
  EXPECT_EQ(object_at(painted, "/Canvas/Palette/Colour6/Lock_PurplePaint"), nullptr);
  EXPECT_EQ((*component_of(*object_at(painted, "/Canvas/CoinPlate/Score"), "Text"))["text"], "10");
  // One share, of one picture that is on disk in the game's pictures folder.
  ASSERT_EQ(painted["shares"].size(), 1u);
  ASSERT_EQ(painted["shares"][0]["files"].size(), 1u);
  const fs::path file = painted["shares"][0]["files"][0].get<std::string>();
  EXPECT_EQ(file.parent_path(), t_.data_dir() / "Pictures" / "Robot Workshop");
  EXPECT_TRUE(fs::exists(file));

  const ordered_json end = app::build_state(game);
  EXPECT_EQ(end["scene"]["name"], "Selection") << "the back button returns to the selection";
  int clicks = 0;
  for (const auto& s : end["sounds"]) clicks += s["clip"] == "sounds/click.wav";
  EXPECT_GE(clicks, 5) << "colours, the lock, the share and back all click";
  for (const auto& line : end["log"]) {
    const std::string l = line;
    EXPECT_EQ(l.find("rror"), std::string::npos) << l;
  }
}

}  // namespace
