// The advertising flow through the real binary: the networks start on the privacy acceptance
// (the menu popup's Accept tap), a coin video chosen on its popup and watched to the end, a lock
// video closed early, a three-video lock opened and a static interstitial as the runner's pause
// asks for one; then the children's-app rules read from the state dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/ChildProcess.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

json run_ads_script(test::TempDir& dir) {
  const auto result = test::run_headless(RW_APP_BINARY, dir,
                                         {.script = "tests/e2e/ads.script.json", .seconds = 45});
  EXPECT_EQ(result.status(), 0) << result.child.err;
  return result.state;
}

int toasts(const json& state, const std::string& text) {
  int n = 0;
  for (const auto& t : state["toasts"]) n += t["text"] == text;
  return n;
}

TEST(AdsFlow, CoinsLocksAndThePauseAdThroughTheBinary) {
  test::TempDir dir("rw-ads-e2e");
  const json state = run_ads_script(dir);
  EXPECT_EQ(state["scene"]["name"], "Selection");
  EXPECT_EQ(state["settings"]["HighsSore"]["int"], 100) << "one coin video watched to the end";
  EXPECT_EQ(state["settings"]["Video_RobotShow"]["int"], 3) << "the three-video lock";
  for (const auto& o : state["objects"])
    EXPECT_EQ(o["path"].get<std::string>().find("Video_RobotShow"), std::string::npos);
  EXPECT_EQ(toasts(state, "Rewarded Video Ad Failed"), 2) << "the early close, and the tap after";
  EXPECT_EQ(toasts(state, "Sorry,No Video Available"), 1) << "AdMob reloads on that query";

  int interstitials = 0;
  for (const auto& a : state["ads"])
    if (a.value("overlay", "") == "shown" && a["format"] == "interstitial") {
      ++interstitials;
      EXPECT_EQ(a["network"], "admob") << "a static placement comes from AdMob";
    }
  EXPECT_EQ(interstitials, 1);

  // Every tap on a rewarded-video button reports itself, with its screen and what it offers.
  int coin_taps = 0, lock_taps = 0;
  for (const auto& e : state["analytics"]) {
    if (e["name"] != "RewardedAd") continue;
    coin_taps += e["parameters"] == json{{"Selection", "Get Coins"}};
    lock_taps += e["parameters"] == json{{"Selection", "Unlock Robot Show"}};
  }
  EXPECT_EQ(coin_taps, 1);
  EXPECT_EQ(lock_taps, 5);
}

TEST(AdsFlow, TheRunKeepsTheChildrensAppRules) {
  test::TempDir dir("rw-ads-safety");
  const json state = run_ads_script(dir);
  const json& ads = state["ads"];
  ASSERT_FALSE(ads.empty());
  // No ad network starts before the privacy acceptance (the Accept tap at 4 s).
  EXPECT_GE(ads[0]["at"].get<double>(), 4.0);
  int shown = 0, closed = 0, earned = 0;
  double volume_before = -1;
  for (const auto& a : ads) {
    if (a["network"] == "admob" && a.value("call", "") == "load") {
      EXPECT_EQ(a["tagForUnderAgeOfConsent"], true) << a.dump();
      EXPECT_EQ(a["tagForChildDirectedTreatment"], true) << a.dump();
      EXPECT_EQ(a["extras"]["npa"], "1") << "PersonlizedAds stays false";
    }
    const std::string overlay = a.value("overlay", "");
    if (overlay == "shown") {
      ++shown;
      EXPECT_LE(a["closeAfter"].get<double>(), 5.0) << "closable within 5 s";
      volume_before = a["volumeBefore"];
    } else if (overlay == "closed") {
      ++closed;
      EXPECT_EQ(a["volumeAfter"].get<double>(), volume_before);
    } else if (overlay == "rewardEarned") {
      ++earned;
    }
  }
  EXPECT_EQ(shown, closed) << "every shown ad was closed";
  // Every earned reward granted exactly once: 100 coins and three lock videos.
  EXPECT_EQ(earned, 4);
  int grants = 0;
  for (const auto& l : state["log"]) grants += l == "Rewarded Ad Showed Give Reward";
  EXPECT_EQ(grants + state["settings"]["HighsSore"]["int"].get<int>() / 100, earned);
  // The game never starts with an interstitial.
  for (const auto& a : ads) {
    if (a.value("overlay", "") == "shown" && a["format"] == "interstitial") {
      EXPECT_GT(a["at"].get<double>(), 10.0);
    }
  }
}

TEST(AdsFlow, AMalformedAdNetworkProfileStopsTheStartWithStatus2) {
  test::TempDir dir("rw-ads-bad");
  dir.write("ads/bad.json", R"({"networks": {"admob": {"default": {"banner": {"fill": 2}}}}})");
  const auto config = dir.write("platform.json", R"({"adNetworkProfile": "ads/bad.json"})");
  const auto result = test::run_child(RW_APP_BINARY, {"--headless", "--config", config.string(),
                                                      "--data-dir", (dir / "data").string()});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("bad.json: /networks/admob/default/banner/fill"), std::string::npos)
      << result.err;
}

}  // namespace

namespace {

// The menu's privacy panel reports the acceptance every time the menu starts; the ad networks
// still start once per launch, and what they loaded stays loaded.
TEST(AdsFlow, TheNetworksStartOnceOverThreeMenuVisits) {
  test::TempDir dir("rw-ads-menu-visits");
  const auto run =
      test::run_headless(RW_APP_BINARY, dir, {.script = "tests/e2e/menu_visits.script.json"});
  ASSERT_EQ(run.status(), 0) << run.child.err;
  const json& state = run.state;
  EXPECT_EQ(state["scene"]["name"], "Main_Menu");
  int menu_starts = 0;
  for (const auto& line : state["log"])
    menu_starts += line.get<std::string>().rfind("oldDate: ", 0) == 0;
  EXPECT_EQ(menu_starts, 3) << "the rate-us scheduler logs the first-run date at each menu start";
  int admob = 0, ironsource = 0, interstitials_destroyed = 0;
  for (const auto& a : state["ads"]) {
    const std::string call = a.value("call", "");
    admob += a["network"] == "admob" && call == "initialize";
    if (a["network"] == "ironsource" && call == "init") {
      ++ironsource;
      EXPECT_EQ(a["childDirected"], true) << "the shipped game is for families";
    }
    interstitials_destroyed += call == "destroy" && a.value("format", "") == "interstitial";
  }
  EXPECT_EQ(admob, 1);
  EXPECT_EQ(ironsource, 1);
  EXPECT_EQ(interstitials_destroyed, 0);
}

}  // namespace
