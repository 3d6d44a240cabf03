// The loading screen on the headless clock: how fast the bar may fill and how its text reads,
// the 3 s pause on a full bar, the 10 s offer to tap, taps, the two ways of naming the target,
// a target that is not in the build, and the cross-promotion mode.
#include <cmath>
#include <string>
#include <vector>

#include "ads/config/AssignAdIds_Zel.h"
#include "ads/config/BannerAds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/shell/scenes/ShellGame.h"
#include "tests/support/CaseName.h"

namespace shelltest {
namespace {

struct Screen {
  double t;
  float fill;
  std::string text;
  bool tap_shown;
  bool loading_shown;
  bool button_enabled;
};

Screen look(ShellGame& g) {
  return {g.now(),
          g.find("/Canvas/Bar")->get_component<engine::Image>()->fill_amount(),
          g.find("/Canvas/Percent")->get_component<engine::Text>()->text(),
          g.find("/Canvas/Tap")->active_self(),
          g.find("/Canvas/Loading")->active_self(),
          g.find("/Canvas/Loader")->get_component<engine::Button>()->enabled()};
}

class LoaderTimeline : public ::testing::TestWithParam<float> {};

TEST_P(LoaderTimeline, FillsAtMostOnePointPerStepThenPausesThenOffersTenSeconds) {
  ShellGame g;
  g.load("Loader_ByName");
  g.game().clock().set_time_scale(GetParam());  // a paused scene's leftover must not matter
  std::vector<Screen> seen;
  double arrived = -1;
  const double t0 = g.now() + kFrame;  // the loader starts in the first frame
  g.run_until(20, [&] {
    if (g.scene() != "Loader_ByName") {
      arrived = g.now();
      return true;
    }
    seen.push_back(look(g));
    return false;
  });
  ASSERT_GT(arrived, 0) << "the target never activated";

  double full = -1, ready = -1;
  for (const Screen& s : seen) {
    EXPECT_EQ(s.text, std::to_string(static_cast<int>(s.fill * 100.0f)) + "%") << "at " << s.t;
    EXPECT_LE(s.fill, 0.01 * (std::floor((s.t - t0) / 0.022 + 1e-6) + 1) + 1e-4) << "at " << s.t;
    if (full < 0 && s.fill >= 1) {
      full = s.t;
      EXPECT_EQ(s.text, "100%");
    }
    if (ready < 0 && s.tap_shown) ready = s.t;
    const bool is_ready = ready >= 0;
    EXPECT_EQ(s.tap_shown, is_ready) << "at " << s.t;
    EXPECT_EQ(s.loading_shown, !is_ready) << "at " << s.t;
    EXPECT_EQ(s.button_enabled, is_ready) << "at " << s.t;
  }
  ASSERT_GT(full, 0);
  ASSERT_GT(ready, 0);
  EXPECT_NEAR(full - t0, 2.25, 0.1) << "filling an instant load takes about 2.2 s";
  EXPECT_NEAR(ready - full, 3, 1.5 * kFrame);
  EXPECT_NEAR(arrived - ready, 10, 2.5 * kFrame);
  EXPECT_EQ(g.scene(), "Target");
  EXPECT_TRUE(g.errors.empty()) << g.errors.front();
}

INSTANTIATE_TEST_SUITE_P(Loader, LoaderTimeline, ::testing::Values(1.0f, 0.0f),
                         [](const auto& info) {
                           return "TimeScale" + test::number_name(info.param);
                         });

struct TapCase {
  const char* scene;
  const char* control;
};

class LoaderTap : public ::testing::TestWithParam<TapCase> {};

TEST_P(LoaderTap, DoesNothingBeforeTheReadyStateAndActivatesTheTargetInIt) {
  ShellGame g;
  g.load(GetParam().scene);
  g.advance(1);
  g.tap("/Canvas/Loader");  // the bar is still filling: its button is disabled
  g.advance(1);
  EXPECT_EQ(g.scene(), GetParam().scene);
  ASSERT_GT(g.run_until(10, [&] { return g.find("/Canvas/Tap")->active_self(); }), 0);
  g.tap(GetParam().control);
  EXPECT_GT(g.run_until(0.25, [&] { return g.scene() == "Target"; }), 0)
      << "the tap should let the held load through at once";
  EXPECT_TRUE(g.errors.empty()) << g.errors.front();
}

// The index loader also names Main_Menu and the name loader build index 1: each must use
// only the field its sceneUnloking selects, for the load and for the unload request.
INSTANTIATE_TEST_SUITE_P(Loader, LoaderTap,
                         ::testing::Values(TapCase{"Loader_ByName", "/Canvas/Tap"},
                                           TapCase{"Loader_ByName", "/Canvas/Loader"},
                                           TapCase{"Loader_ByIndex", "/Canvas/Tap"}),
                         [](const auto& info) {
                           return test::case_name(std::string(info.param.scene) +
                                                  info.param.control);
                         });

TEST(Loader, ATargetOutsideTheBuildLogsOneLineAndStaysWithTheBarAtZero) {
  ShellGame g;
  g.load("Loader_Nowhere");
  g.advance(20);
  EXPECT_EQ(g.scene(), "Loader_Nowhere");
  const Screen s = look(g);
  EXPECT_EQ(s.fill, 0);
  EXPECT_FALSE(s.tap_shown);
  EXPECT_FALSE(s.button_enabled);
  ASSERT_EQ(g.errors.size(), 1u);
  EXPECT_NE(g.errors[0].find("Nowhere"), std::string::npos) << g.errors[0];
  g.tap("/Canvas/Loader");
  g.find("/Canvas/Loader")->send_message("CallToNextScene");
  g.advance(1);
  EXPECT_EQ(g.scene(), "Loader_Nowhere");
  EXPECT_EQ(g.errors.size(), 1u);
}

class HeldBanner : public BannerAds {
 public:
  std::vector<std::string> calls;
  bool has_banner() const override { return true; }
  void RequestBanner() override { calls.push_back("Request"); }
  void ShowBanner() override { calls.push_back("Show"); }
  void HideBanner() override { calls.push_back("Hide"); }
  void DestoryBanner() override { calls.push_back("Destroy"); }
};

TEST(Loader, ForCrossPromotionOnlyHidesTheBanner) {
  ShellGame g;
  auto& ads = g.game().world().create("AdManager").add_component<AssignAdIds_Zel>();
  HeldBanner banner;
  ads.set_banner_ads(&banner);
  g.load("Loader_Promo");
  g.advance(15);
  EXPECT_EQ(banner.calls, std::vector<std::string>{"Hide"});
  EXPECT_EQ(g.scene(), "Loader_Promo");
  const Screen s = look(g);
  EXPECT_FLOAT_EQ(s.fill, 0.5f);
  EXPECT_EQ(s.text, "-");
  EXPECT_TRUE(s.button_enabled);
  EXPECT_FALSE(s.tap_shown);
  ads.set_banner_ads(nullptr);
}

}  // namespace
}  // namespace shelltest
