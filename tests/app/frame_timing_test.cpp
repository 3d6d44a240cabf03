// Exact frame timing of the shipped scenes as a script drives them: a step runs in the first
// frame whose time is at least its "at" (a call included), and the back button opens its target
// exactly 48 frames (0.8 s) after the frame it was clicked in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestGame.h"

namespace {

struct BackCase {
  const char* name;
  const char* press;  // the script step that presses the selection screen's back button
  int64_t click_frame;
};

class BackButtonTiming : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackButtonTiming, OpensItsTargetFortyEightFramesAfterTheClick) {
  test::TestGame t;
  t.load("Selection");
  app::ScriptPlayer player(t.game(),
                           app::Script::parse(GetParam().press, "press.script.json").steps);
  auto& scenes = engine::SceneManager::of(t.game());
  int64_t arrived = -1;
  while (t.game().clock().frame() < 200 && arrived < 0) {
    test::step_with_script(t.game(), player);
    if (scenes.active_name() == "Main_Menu") arrived = t.game().clock().frame();
  }
  const auto& plays = t.game().subsystem<engine::Audio>()->plays();
  ASSERT_FALSE(plays.empty()) << "the back button plays its click";
  const double click_at = plays.front().at;
  EXPECT_DOUBLE_EQ(click_at, static_cast<double>(GetParam().click_frame) / 60.0);
  ASSERT_GT(arrived, 0) << "the back button never opened the main menu";
  EXPECT_EQ(arrived - GetParam().click_frame, 48);
}

INSTANTIATE_TEST_SUITE_P(
    FrameTiming, BackButtonTiming,
    ::testing::Values(
        // A call at 0.5 s runs in frame 30, whose time is 0.5 s.
        BackCase{"Call",
                 R"([{"at": 0.5, "call": "/Canvas/BackButton", "component": "Back_ToMainPage",
                      "method": "OnClickBackToHome"}])",
                 30},
        // A tap goes down in frame 30 and the button clicks on the release, a frame later.
        BackCase{"Tap", R"([{"at": 0.5, "tap": "/Canvas/BackButton"}])", 31}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
