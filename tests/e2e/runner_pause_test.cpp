// The runner paused and resumed three times in one run through the real binary, each pause with
// its interstitial closed by the player: the pause panel must come back whole every time and
// its resume button (or the back key) must bring the run back. The first two cycles are taps; the
// second taps the screen where the pause and resume buttons are drawn, as the player who found
// the frozen second pause did. The third uses the back key for both the pause and the resume,
// and presses it under the ad, where it must do nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/HeadlessRun.h"
#include "tests/support/LogLines.h"
#include "tests/support/StateQuery.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

constexpr const char* kScript = "tests/e2e/runner_pause.script.json";

enum class Expect { Paused, UnderAd, Running };

struct Checkpoint {
  double at;  // seconds since the start of the game
  Expect expect;
  const char* what;
};

void PrintTo(const Checkpoint& c, std::ostream* os) {
  *os << c.what << " at " << c.at << " s";
}

bool active(const json& state, const std::string& path) {
  const json* o = test::object_at(state, path);
  return o && (*o)["activeInHierarchy"].get<bool>();
}

bool touch_area_on(const json& state) {
  const json* area = test::object_at(state, "/TouchArea");
  if (!area) return false;
  const json* box = test::component_of(*area, "BoxCollider2D");
  return box && (*box)["enabled"].get<bool>();
}

class RunnerPauseCycles : public ::testing::TestWithParam<Checkpoint> {};

TEST_P(RunnerPauseCycles, ThePanelAndTheRunComeBackEachTime) {
  const Checkpoint& c = GetParam();
  test::TempDir dir("rw-runner-pause");
  const auto run = test::run_headless(RW_APP_BINARY, dir, {.script = kScript, .seconds = c.at});
  ASSERT_EQ(run.status(), 0) << run.child.err;
  const json& s = run.state;
  ASSERT_EQ(s["scene"]["name"], "Robot_Runner");
  for (const std::string& line : test::error_like_lines(s["log"])) ADD_FAILURE() << line;

  const bool paused = c.expect != Expect::Running;
  EXPECT_EQ(active(s, "/AdOverlay"), c.expect == Expect::UnderAd);
  EXPECT_EQ(s["time"]["timeScale"], paused ? 0 : 1);
  EXPECT_EQ(active(s, "/Canvas/GamePause"), paused);
  EXPECT_EQ(touch_area_on(s), !paused);
  if (c.expect == Expect::Paused) {
    // A panel of no size draws nothing and its buttons take no tap: the frozen screen.
    const json* panel = test::object_at(s, "/Canvas/GamePause/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE((*panel)["activeInHierarchy"].get<bool>());
    EXPECT_NEAR((*panel)["localScale"][0].get<double>(), 0.7, 1e-6);
    EXPECT_NEAR((*panel)["localScale"][1].get<double>(), 0.7, 1e-6);
  }
}

// The script pauses at 18, 23 and 28 s (back key), closes each ad 2.5 s later and resumes at 21,
// 26 and 31 s (back key); the back key at 29 s falls on the ad.
INSTANTIATE_TEST_SUITE_P(
    Script, RunnerPauseCycles,
    ::testing::Values(Checkpoint{19.0, Expect::UnderAd, "first_ad"},
                      Checkpoint{20.8, Expect::Paused, "first_pause"},
                      Checkpoint{21.5, Expect::Running, "first_resume"},
                      Checkpoint{25.8, Expect::Paused, "second_pause"},
                      Checkpoint{26.5, Expect::Running, "second_resume"},
                      Checkpoint{28.5, Expect::UnderAd, "third_pause_by_back_key"},
                      Checkpoint{29.5, Expect::UnderAd, "back_key_under_the_ad"},
                      Checkpoint{30.8, Expect::Paused, "third_pause"},
                      Checkpoint{31.5, Expect::Running, "third_resume_by_back_key"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(RunnerPause, ThreeCyclesShowThreeAdsAndLoseOnlyThePausedTime) {
  test::TempDir dir("rw-runner-pause");
  const auto run = test::run_headless(RW_APP_BINARY, dir, {.script = kScript, .seconds = 32});
  ASSERT_EQ(run.status(), 0) << run.child.err;
  const json& s = run.state;
  int shown = 0, closed = 0;
  for (const auto& a : s["ads"]) {
    shown += a.value("overlay", "") == "shown";
    closed += a.value("overlay", "") == "closed";
  }
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(closed, 3);
  // Three pauses of 3 s each; the rest of the 32 s ran at full speed.
  EXPECT_NEAR(s["time"]["game"].get<double>(), 32.0 - 9.0, 0.05);
  int back_pause = 0, back_resume = 0;
  for (const auto& line : s["log"]) {
    back_pause += line == "back key: /Canvas/Hud/PauseButton";
    back_resume += line == "back key: /Canvas/GamePause/Panel/Resume";
  }
  EXPECT_EQ(back_pause, 1);
  EXPECT_EQ(back_resume, 1) << "the key under the ad reaches no button";
}

}  // namespace
