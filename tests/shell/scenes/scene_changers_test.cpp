// The scene changers other than the loading screen: the start-up's delayed open of the main
// menu, the build-index-1 button, and the back button with its click, its resuming of a paused
// runner and its 0.8 s of game time.
#include <string>

#include "ads/config/AssignAdIds_Zel.h"
#include "engine/audio/Audio.h"
#include "engine/core/Reflection.h"
#include "tests/shell/scenes/ShellGame.h"
#include "tests/support/CaseName.h"

namespace shelltest {
namespace {

int clicks(ShellGame& g) {
  int n = 0;
  for (const auto& p : g.game().subsystem<engine::Audio>()->plays())
    n += p.clip == "sounds/click.wav" && p.one_shot;
  return n;
}

struct BackCase {
  const char* name;
  const char* scene;
  float time_scale;  // at the press
  bool arrives;
  int clicks;
  int resumed;
};

class BackButton : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackButton, ClicksResumesTheRunnerAndLoadsAfterPointEightGameSeconds) {
  const BackCase& c = GetParam();
  ShellGame g;
  g.load(c.scene);
  g.step();
  g.game().clock().set_time_scale(c.time_scale);
  // The runner's pause panel is up; the runner's OnclicRun takes it down.
  g.find("/Pause")->set_active(true);
  g.find("/Back")->send_message("OnClickBackToHome");
  const int resumed = g.find("/Pause")->active_self() ? 0 : 1;
  const double pressed = g.now();
  const double arrived = g.run_until(3, [&] { return g.scene() == "Target"; });
  if (c.arrives) {
    ASSERT_GT(arrived, 0);
    EXPECT_NEAR(arrived - pressed, 0.8, 1.5 * kFrame);
    EXPECT_TRUE(g.log_contains("loadded"));
  } else {
    EXPECT_LT(arrived, 0) << "game time stands still: the delayed load must wait";
  }
  EXPECT_TRUE(g.log_contains("OnClickBackToHome"));
  EXPECT_EQ(clicks(g), c.clicks);
  EXPECT_EQ(resumed, c.resumed);
  EXPECT_TRUE(g.errors.empty()) << g.errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    SceneChangers, BackButton,
    ::testing::Values(
        // No Sound_Manager there: the click is skipped; "Main Camera" is not asked to resume.
        BackCase{"PlainScene", "Plain_Back", 1, true, 0, 0},
        BackCase{"PausedPlainSceneWaits", "Plain_Back", 0, false, 0, 0},
        BackCase{"Runner", "Robot_Runner", 1, true, 1, 1},
        BackCase{"PausedRunnerIsResumedFirst", "Robot_Runner", 0, true, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneChangers, LeavingBeforeTheDelayDropsThePendingLoad) {
  ShellGame g;
  g.load("Plain_Back");
  g.step();
  g.find("/Back")->send_message("OnClickBackToHome");
  g.advance(0.3);
  g.find("/Home")->send_message("LoadMe");  // build index 1
  g.advance(2);
  EXPECT_EQ(g.scene(), "Main_Menu");
  EXPECT_FALSE(g.log_contains("loadded"));
}

struct StartupCase {
  float time_scale;
  bool opens_menu;
};

class Startup : public ::testing::TestWithParam<StartupCase> {};

TEST_P(Startup, OpensTheMainMenuAfterItsGameTimeDelayWithTheAdManagerKept) {
  ShellGame g;
  g.load("Startup");
  g.game().clock().set_time_scale(GetParam().time_scale);
  const double t0 = g.now();
  const double opened = g.run_until(3, [&] { return g.scene() == "Main_Menu"; });
  if (!GetParam().opens_menu) {
    EXPECT_LT(opened, 0);
    return;
  }
  ASSERT_GT(opened, 0);
  EXPECT_NEAR(opened - t0, 1.5, 1.5 * kFrame);
  ASSERT_NE(AssignAdIds_Zel::instance, nullptr);
  EXPECT_EQ(AssignAdIds_Zel::instance->object().path(), "/AdManager");
}

INSTANTIATE_TEST_SUITE_P(SceneChangers, Startup,
                         ::testing::Values(StartupCase{1, true}, StartupCase{0, false}),
                         [](const auto& info) {
                           return "TimeScale" + test::number_name(info.param.time_scale);
                         });

}  // namespace
}  // namespace shelltest
