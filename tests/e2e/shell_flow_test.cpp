// The game shell end to end over the shipped build, driven by tests/e2e/shell_flow.script.json
// on the headless clock: start-up, main menu (privacy accepted), selection, the coin lock of the
// first page refused (its popup shows where coins come from), back to the menu (no privacy popup
// again), the back key's exit panel (the store says "rateus") and quit. Each screen is written as a
// PNG to <build>/e2e-screens for a person to look at; the state dump is checked at the end.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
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
#include "tests/shell/scenes/ShellGame.h"
#include "tests/support/LogLines.h"
#include "tests/support/Screens.h"
#include "tests/support/StateQuery.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestGame.h"

namespace {

using test::object_at;

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// These tests run the game inside the test process, all on one fixture that builds a headless game
// over a temporary data directory. A test calls make first, then sets the stored values or the
// start scene it needs, opens the scene and moves the clock itself. The scripted flow steps a
// ScriptPlayer along with the game, writes a screen whenever the clock reaches the next entry of
// the list, and checks the dumped state after the quit. The other tests check the build's scenes,
// open single scenes directly, or measure when the demo hands over.
struct Shot {
  double at;
  const char* file;
  const char* scene;
};

// Where the screens of the flow are, by real time.
const std::vector<Shot> kShots = {
    {1.5, "1_startup.png", "Startup"},
    {3.5, "2_main_menu_privacy.png", "Main_Menu"},
    {4.8, "3_main_menu.png", "Main_Menu"},
    {6.5, "4_selection.png", "Selection"},
    {8.3, "5_selection_not_enough_coins.png", "Selection"},
    {9.6, "6_selection_popup_closed.png", "Selection"},
    {11.5, "7_main_menu_again.png", "Main_Menu"},
    {14.5, "8_exit_popup.png", "Main_Menu"},
};

class ShellFlow : public ::testing::Test {
 protected:
  ShellFlow() {
    temp_ = dir_.path();
    options_.headless = true;
    options_.seed = 1;
    options_.config = app::resolve_default_path("config/test.json");
    options_.data_dir = temp_ / "data";
  }
  ~ShellFlow() override {
    game_.reset();  // closes the store and the log before their directory goes
  }
  engine::Game& make() {
    game_ = app::make_game(options_);
    game_->log().set_stderr(false);
    shelltest::complete_game(*game_);
    return *game_;
  }

  // Declared before game_ and so destroyed after it, which keeps the directory in place for as
  // long as the game exists.
  test::TempDir dir_{"rw-e2e"};
  fs::path temp_;
  app::RunOptions options_;
  std::unique_ptr<engine::Game> game_;
};

// The return value must be 0; what the check wrote to the stream becomes the failure message.
TEST_F(ShellFlow, EveryShippedSceneChecks) {
  engine::Game& game = make();
  std::ostringstream err;
  EXPECT_EQ(app::check_build_scenes(game, err), 0) << err.str();
}

TEST_F(ShellFlow, StartupMenuSelectionLockBackAndExit) {
  engine::Game& game = make();
  game.settings().set_int("HighsSore", 30);
  game.settings().set_int("rateus", 1);  // the back key offers the exit panel, not rate-us
  app::open_start_scene(game, options_);
  const app::Script script =
      app::Script::load(fs::path(RW_SOURCE_DIR) / "tests/e2e/shell_flow.script.json");
  script.check_calls(game.types());
  app::ScriptPlayer player(game, script.steps);
  std::size_t next_shot = 0;
  while (!game.quit_requested() && game.clock().real_time() < 16) {
    test::step_with_script(game, player);
    if (next_shot < kShots.size() && game.clock().real_time() >= kShots[next_shot].at - 1e-9) {
      const Shot& shot = kShots[next_shot++];
      EXPECT_EQ(app::current_scene(game).name, shot.scene) << shot.file;
      ASSERT_TRUE(test::write_screen(game, shot.file));
    }
  }
  EXPECT_EQ(next_shot, kShots.size());
  std::cout << "[ screens  ] " << test::screens_dir().string() << "\n";

  const ordered_json state = app::build_state(game);
  EXPECT_TRUE(state["quit"].get<bool>()) << "Yes on the exit popup quits";
  EXPECT_NEAR(state["time"]["real"].get<double>(), 15.0, 0.1);
  EXPECT_EQ(state["scene"]["name"], "Main_Menu");
  const auto& settings = state["settings"];
  EXPECT_EQ(settings["HighsSore"]["int"], 30) << "30 coins do not buy the 50-coin card";
  EXPECT_FALSE(settings.contains("Lock_ArmorUp"));
  EXPECT_EQ(settings["PrivacyPolicy"]["int"], 1);
  ASSERT_EQ(state["toasts"].size(), 1u) << "the refused lock's popup and its toast";
  EXPECT_EQ(state["toasts"][0]["text"], "Not Enough Coin");
  int refusals = 0;
  for (const auto& line : state["log"]) refusals += line == "Not Enough Coin";
  EXPECT_EQ(refusals, 1);

  const ordered_json* exit = object_at(state, "/Canvas/MenuPanels/ExitPopup");
  ASSERT_NE(exit, nullptr);
  EXPECT_TRUE((*exit)["activeInHierarchy"].get<bool>());
  const ordered_json* privacy = object_at(state, "/Canvas/PrivacyPopup");
  ASSERT_NE(privacy, nullptr);
  EXPECT_FALSE((*privacy)["active"].get<bool>()) << "accepted once, never shown again";
  for (const char* kept : {"/AdManager", "/Music"}) {
    const ordered_json* o = object_at(state, kept);
    ASSERT_NE(o, nullptr) << kept;
    EXPECT_TRUE((*o)["survives"].get<bool>()) << kept;
  }
  int clicks = 0, music = 0;
  for (const auto& s : state["sounds"]) {
    clicks += s["clip"] == "sounds/click.wav";
    music += s["clip"] == "sounds/music_loop.wav";
  }
  EXPECT_GE(clicks, 5) << "every button of the flow clicks";
  EXPECT_EQ(music, 1) << "the music starts once and plays on across the scenes";
  EXPECT_TRUE(test::error_like_lines(state["log"]).empty()) << state["log"].dump(2);
}

}  // namespace

namespace {

// The seconds must end before the scene moves on by itself, because the test expects it to be
// still current: Demo gets 4.5 s and leaves at 15.5 s.
struct AloneCase {
  const char* scene;
  double seconds;
};

// ShellFlow is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SceneAlone : public ShellFlow, public ::testing::WithParamInterface<AloneCase> {};

// As `robot-workshop --scene NAME` opens it: no ad manager, nothing from earlier scenes.
TEST_P(SceneAlone, RunsWithoutErrorsAndDrawsItsScreen) {
  engine::Game& game = make();
  // The scene is read when the start scene is opened, so it can be set after make but not after
  // the next line.
  options_.scene = GetParam().scene;
  app::open_start_scene(game, options_);
  game.advance(GetParam().seconds);
  EXPECT_EQ(app::current_scene(game).name, GetParam().scene);
  EXPECT_TRUE(test::write_screen(game, std::string("alone_") + GetParam().scene + ".png"));
  for (const std::string& line : test::error_like_lines(game.log().lines())) ADD_FAILURE() << line;
}

// The scene name becomes the test's suffix, so a scene can be listed only once.
INSTANTIATE_TEST_SUITE_P(ShellFlow, SceneAlone,
                         ::testing::Values(AloneCase{"Startup", 1.5}, AloneCase{"Main_Menu", 2},
                                           AloneCase{"Selection", 2},
                                           AloneCase{"Loading_Screen", 1.2}, AloneCase{"Demo", 4.5},
                                           AloneCase{"Demo_Selection", 2}),
                         [](const auto& info) { return std::string(info.param.scene); });

}  // namespace

namespace {

TEST_F(ShellFlow, TheShippedDemoOpensDemoSelectionAfterFifteenAndAHalfSeconds) {
  engine::Game& game = make();
  options_.scene = "Demo";
  app::open_start_scene(game, options_);
  // Stops two steps short of 15.5 s, then goes three on, to one step past it. The change must fall
  // within those three steps, which leaves a step or so for rounding on either side.
  game.advance(15.5 - 2 * engine::Clock::kHeadlessStep);
  EXPECT_EQ(app::current_scene(game).name, "Demo");
  game.advance(3 * engine::Clock::kHeadlessStep);
  EXPECT_EQ(app::current_scene(game).name, "Demo_Selection");
}

}  // namespace
