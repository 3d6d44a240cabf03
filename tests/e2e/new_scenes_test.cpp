// The runner, the four effect scenes and the dress-up list end to end through the real binary:
// each script starts the game fresh, goes from the main menu through the selection screen to
// its scene, plays it to its end and comes back. Screens at the start, along the way and at the
// end go to <build>/e2e-screens for a person to look at; the state dumps are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/LogLines.h"
#include "tests/support/Screens.h"
#include "tests/support/StateQuery.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One moment of a flow to look at. A shot is a whole run of the game from its start to `at`, so a
// late shot plays through everything the earlier ones saw.
struct Shot {
  double at;  // seconds since the start of the game
  // Names the picture file and the failure trace. Two shots of one flow with the same name would
  // write to the same picture.
  std::string name;
  // Gets the state dumped at the end of the run. An ASSERT in it leaves only the check itself, so
  // the flow's next shots still run.
  std::function<void(const json&)> check;
};

// The entries in kFlows fill these fields by position, so their order matters; an entry that stops
// after its shots gets a null `unlocked`.
struct Flow {
  // Serves three ways: it picks tests/e2e/<name>.script.json, starts each picture's file name and
  // ends the test's name, so it must be unique and made of letters, digits and underscores.
  const char* name;
  int coins = 0;  // the stored coin total before the game starts
  std::vector<Shot> shots;
  // The card's ad lock, opened on an earlier day (its stored key set), or null: the lock flows
  // have their own test, these are about the scenes behind the cards.
  const char* unlocked = nullptr;
};

// A missing object counts as inactive, so expecting false holds both for an object that is
// switched off and for one that is not in the scene.
bool active(const json& state, const std::string& path) {
  const json* o = test::object_at(state, path);
  return o && (*o)["activeInHierarchy"].get<bool>();
}
// The whole name must match, "(Clone)" included, wherever the object sits in the scene.
int count_named(const json& state, const std::string& name) {
  int n = 0;
  for (const auto& o : state["objects"]) n += o["name"] == name;
  return n;
}
// A total that was never stored reads as 0. The key is looked for first because indexing a const
// json object with an absent key is undefined.
int coins(const json& state) {
  return state["settings"].contains("HighsSore") ? state["settings"]["HighsSore"]["int"].get<int>()
                                                 : 0;
}
std::string scene(const json& state) {
  return state["scene"]["name"];
}
// How many times `clip` was started, by any source.
int plays(const json& state, const std::string& clip) {
  int n = 0;
  for (const auto& p : state["sounds"]) n += p["clip"] == clip;
  return n;
}

class NewScenes : public ::testing::TestWithParam<Flow> {};

TEST_P(NewScenes, PlayFromTheMainMenuToTheirEndAndBack) {
  const Flow& flow = GetParam();
  // Runs are independent: the runner's six shots start the game six times, from 17.5 s up to 121
  // s.
  for (const Shot& shot : flow.shots) {
    SCOPED_TRACE(shot.name);
    // A new directory for each shot, so that coins or settings stored by one run cannot reach the
    // next.
    test::TempDir dir("rw-e2e");
    // With no coins and no opened lock nothing is written beforehand, and the game starts without
    // stored settings. The store and its log go out of scope at the end of this block, before the
    // game is started on the same directory.
    if (flow.coins || flow.unlocked) {
      engine::Log log;
      log.set_stderr(false);
      fs::create_directories(dir / "data");
      auto store = engine::SettingsStore::open(dir / "data" / "settings.db", log);
      if (flow.coins) store->set_int("HighsSore", flow.coins);
      if (flow.unlocked) store->set_int(flow.unlocked, 1);
    }
    // For example runner_1_start.png. It lies outside the temporary directory, which is gone after
    // the shot.
    const fs::path png = test::screens_dir() / (std::string(flow.name) + "_" + shot.name + ".png");
    const auto run =
        test::run_headless(RW_APP_BINARY, dir,
                           {.script = std::string("tests/e2e/") + flow.name + ".script.json",
                            .seconds = shot.at,
                            .seed = 7,
                            .screenshot = png});
    // A failed run ends the whole flow here: its state is not checked and the later shots are not
    // played.
    ASSERT_EQ(run.status(), 0) << run.child.err;
    // Adds a failure for each line without stopping, so one run reports all of them and still gets
    // its state checked.
    for (const std::string& line : test::error_like_lines(run.state["log"])) ADD_FAILURE() << line;
    EXPECT_TRUE(test::drawn_screen(png));
    shot.check(run.state);
  }
}

// Shot times are tied to the flow's script: when a tap there moves, the times here have to move
// with it.
const Flow kFlows[] = {
    // The script's flights come from the scripted-player bench's bot (seed 7); it lets go at
    // 100 s, so the run ends on the hurdles.
    {"runner",
     0,
     {{17.5, "1_start",
       [](const json& s) {
         EXPECT_EQ(scene(s), "Robot_Runner");
         EXPECT_TRUE(active(s, "/Canvas/Hint"));
       }},
      {19.0, "2_paused",
       [](const json& s) {
         EXPECT_TRUE(active(s, "/Canvas/GamePause"));
         EXPECT_EQ(s["time"]["timeScale"], 0);
       }},
      {54.6, "3_ad_break",
       [](const json& s) {
         EXPECT_TRUE(active(s, "/Canvas/AdBreak"));
         EXPECT_FALSE(active(s, "/Canvas/GamePause"));
         EXPECT_FALSE(active(s, "/Canvas/Hint")) << "gone after the first flight";
         // The flow starts with no stored coins, so all of these were earned in this run.
         EXPECT_GE(coins(s), 15) << "flying over the gates pays";
       }},
      {96.5, "4_after_two_breaks",
       [](const json& s) {
         std::vector<double> xs;
         for (const auto& o : s["objects"])
           if (o["name"] == "Section(Clone)") xs.push_back(o["position"][0].get<double>());
         // Sorting through reverse iterators puts the largest x first, which makes each difference
         // below positive.
         std::sort(xs.rbegin(), xs.rend());
         // With fewer than two sections the loop below would compare nothing and pass.
         ASSERT_GE(xs.size(), 5u);
         // Neighbours must lie one section width apart: 25.6, 12.8, 0 passes, while a gap or an
         // overlap moves a difference away from 12.8 and fails.
         for (std::size_t i = 1; i < xs.size(); ++i)
           EXPECT_NEAR(xs[i - 1] - xs[i], 12.8, 0.01) << "sections " << i - 1 << " and " << i;
       }},
      {117.0, "5_game_over",
       [](const json& s) {
         EXPECT_TRUE(active(s, "/Canvas/GameOver"));
         EXPECT_FALSE(active(s, "/Canvas/Hint"));
         for (int i = 0; i < 5; ++i)
           EXPECT_FALSE(active(s, "/Canvas/Hud/Lives/Life" + std::to_string(i) + "/Full"));
       }},
      {121.0, "6_end",
       [](const json& s) {
         EXPECT_EQ(scene(s), "Selection");
         EXPECT_GE(coins(s), 25) << "the coins earned are kept";
         // The pause set the scale to 0; it must not follow the player out of the scene.
         EXPECT_EQ(s["time"]["timeScale"], 1);
       }}}},
    {"robot_face",
     0,
     {{10.5, "1_start", [](const json& s) { EXPECT_EQ(scene(s), "Robot_Face"); }},
      {13.5, "2_booped",
       [](const json& s) {
         const json* next = test::object_at(s, "/next");
         // Stops before the pointer is used if the object is missing.
         ASSERT_NE(next, nullptr);
         EXPECT_NEAR((*next)["position"][0].get<double>(), 8.91, 0.01);
         EXPECT_EQ(plays(s, "sounds/boop.wav"), 2) << "the nose and the button both boop";
       }},
      {13.8, "3_star",
       [](const json& s) {
         EXPECT_EQ(plays(s, "sounds/twinkle.wav"), 1) << "the star answers its tap";
         const json* next = test::object_at(s, "/next");
         EXPECT_GT((*next)["rotation"][2].get<double>(), 1) << "and spins";
       }},
      {16.5, "4_end", [](const json& s) { EXPECT_EQ(scene(s), "Selection"); }}},
     "Video_RobotFace"},
    {"wheel_show",
     0,
     {{11.0, "1_start",
       [](const json& s) {
         EXPECT_EQ(scene(s), "Wheel_Show");
         // The value stored before the start is still there once the scene is open.
         EXPECT_EQ(s["settings"]["Inter_WheelShow"]["int"], 1);
       }},
      {11.2, "2_waiting",
       [](const json& s) {
         const json* power = test::object_at(s, "/Canvas/Power");
         // Without this a missing object could not be told from one that merely has no Image.
         ASSERT_NE(power, nullptr);
         EXPECT_EQ(test::component_of(*power, "Image"), nullptr) << "no empty bar before Shake";
       }},
      {15.0, "3_shaking",
       [](const json& s) {
         EXPECT_TRUE(active(s, "/Canvas/Ground/Road"));
         // At least one start each, as the exact number by this moment is left open.
         for (const char* clip : {"sounds/vroom.wav", "sounds/rattle.wav", "sounds/honk.wav"})
           EXPECT_GE(plays(s, clip), 1) << clip;
         EXPECT_TRUE(active(s, "/Canvas/Words/Beep"));
         const json* wheel = test::object_at(s, "/Cart/Body/Wheel0");
         ASSERT_NE(wheel, nullptr);
         EXPECT_GT((*wheel)["rotation"][2].get<double>(), 200) << "turning since 11.5 s";
       }},
      {19.0, "4_end", [](const json& s) { EXPECT_EQ(scene(s), "Selection"); }}},
     "Inter_WheelShow"},
    {"piggy_bank",
     0,
     {{10.8, "1_start", [](const json& s) { EXPECT_EQ(scene(s), "Piggy_Bank"); }},
      {16.8, "2_all_in",
       [](const json& s) {
         for (const char* c : {"/Coins/Coin1", "/Coins/Coin2", "/Coins/Coin3"}) {
           const json* coin = test::object_at(s, c);
           ASSERT_NE(coin, nullptr);
           // In the slot on the pig's back, not on its side.
           EXPECT_NEAR((*coin)["position"][0].get<double>(), 3.18, 0.01) << c;
           EXPECT_NEAR((*coin)["position"][1].get<double>(), -0.38, 0.01) << c;
           // A coin that is in has lost its Drag component.
           EXPECT_EQ(test::component_of(*coin, "Drag"), nullptr) << c;
         }
         // Measured from its parent, NextHolder, unlike the coins' positions above.
         const json* next = test::object_at(s, "/NextHolder/nxt.png2");
         EXPECT_NEAR((*next)["localPosition"][0].get<double>(), -5.584, 0.01);
         EXPECT_EQ(plays(s, "sounds/clink.wav"), 3) << "each coin drops in with a clink";
       }},
      {19.0, "3_end", [](const json& s) { EXPECT_EQ(scene(s), "Selection"); }}}},
    {"eat_biscuit",
     0,
     {{10.8, "1_start", [](const json& s) { EXPECT_EQ(scene(s), "Eat_Biscuit"); }},
      {15.8, "2_bitten",
       [](const json& s) {
         // Seven touches, two of them beside the biscuit.
         EXPECT_EQ(count_named(s, "DepthMask(Clone)"), 5);
         int crunches = 0;
         // Counted by the object that played, whatever the clip, while the chomps below are
         // counted by clip, whatever the object.
         for (const auto& p : s["sounds"]) crunches += p["source"] == "/eatingsound";
         EXPECT_EQ(crunches, 5);
         EXPECT_EQ(plays(s, "sounds/chomp.wav"), 5) << "the robot munches every bite";
       }},
      {18.5, "3_end", [](const json& s) { EXPECT_EQ(scene(s), "Selection"); }}},
     "Inter_EatBiscuit"},
    {"dress_up",
     0,
     {{10.8, "1_start", [](const json& s) { EXPECT_EQ(scene(s), "Dress_Up"); }},
      {12.8, "2_flower",
       [](const json& s) {
         EXPECT_NE(test::object_at(s, "/Robot/NeckSlot/Flower(Clone)"), nullptr)
             << "the flower stays on the robot like every other item";
         // Counted over the whole scene, so a second copy left outside the slot fails too.
         EXPECT_EQ(count_named(s, "Flower(Clone)"), 1);
       }},
      {16.0, "3_dressed",
       [](const json& s) {
         EXPECT_NE(test::object_at(s, "/Robot/NeckSlot/Bowtie(Clone)"), nullptr)
             << "the last necklace swiped on stays";
         EXPECT_EQ(test::object_at(s, "/Robot/NeckSlot/Medal(Clone)"), nullptr)
             << "and replaced the medal";
         EXPECT_EQ(count_named(s, "Flower(Clone)"), 0) << "the medal replaced the flower";
         // Counts run from the start of the game: flower, medal and bowtie make three.
         EXPECT_EQ(plays(s, "sounds/whoosh.wav"), 3) << "each swipe sounds";
         EXPECT_EQ(plays(s, "sounds/place.wav"), 3) << "and so does each gift put on";
       }},
      {18.5, "4_end", [](const json& s) { EXPECT_EQ(scene(s), "Selection"); }}},
     "Video_DressUp"},
};

// Makes one test per flow, named after it, such as
// Flows/NewScenes.PlayFromTheMainMenuToTheirEndAndBack/runner, so a single flow can be picked with
// a filter.
INSTANTIATE_TEST_SUITE_P(Flows, NewScenes, ::testing::ValuesIn(kFlows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
