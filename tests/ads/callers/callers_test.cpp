// The interstitial caller's choice of network, the first-ad skip, the pause ad while the game is
// stopped, and the test panel's interstitial button.
#include <gtest/gtest.h>

#include "ads/callers/AdsCaller_Zel.h"
#include "ads/callers/TestAdCalls.h"
#include "engine/platform/Network.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"
#include "tests/ads/AdStack.h"

namespace {

// Network of the latest full-screen ad shown, or "none" when no ad has been shown, so a test can
// compare one string in both situations.
std::string shown_network(test::AdStack& ads) {
  const auto shown = ads.records("overlay", "shown");
  return shown.empty() ? "none" : shown.back()["network"].get<std::string>();
}

TEST(AdsCaller, ChoosesTheNetworkByVerdictFamilySwitchPlacementAndReplyTime) {
  struct Case {
    const char* name;
    bool family;
    bool show_ads;
    Adspref placement;
    int reply_ms;
    const char* network;
  };
  // The first two rows pin the limit on the ping's reply: 119 ms still gives ironSource, 120 ms
  // gives AdMob. JustStatic goes to AdMob even at 20 ms. The first row has showAds off and still
  // gets ironSource, while a family game at 20 ms gets it only with showAds on.
  const Case cases[] = {
      {"fast menu ad", false, false, Adspref::Menu, 119, "ironsource"},
      {"slow menu ad", false, false, Adspref::Menu, 120, "admob"},
      {"static placement", false, false, Adspref::JustStatic, 20, "admob"},
      {"children, showAds off", true, false, Adspref::GameEnd, 20, "admob"},
      {"children, showAds on", true, true, Adspref::Selection, 20, "ironsource"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::AdStack ads;
    ads.load();
    ads.manager().IsForFamily = c.family;
    ads.game().remote_config().set_values({{"showAds", c.show_ads}});
    // Set before the networks start and before the ad is requested, so the verdict is based on
    // this case's reply time.
    ads.game().network().configure(engine::NetworkKind::Wifi, c.reply_ms);
    ads.start_networks();
    ads.manager().CallInterstitialAd(c.placement, false);
    ads.t().advance(0.5);
    EXPECT_EQ(shown_network(ads), c.network);
  }
}

TEST(AdsCaller, WantToSkipFirstAdShowsNothingOnEnableButStillOnRequest) {
  test::AdStack ads;
  ads.load();
  ads.start_networks();
  ads.manager().wantToSkipFirstAd = true;
  engine::Object& o = ads.game().world().create("MenuCaller");
  // Inactive while the component is added, so that the caller is enabled by set_active(true)
  // below, with the skip flag already set on the manager.
  o.set_active(false);
  auto& caller = o.add_component<AdsCaller_Zel>();
  o.set_active(true);
  ads.t().advance(0.5);
  EXPECT_EQ(shown_network(ads), "none");
  // An explicit request must get through although the flag is still set; JustStatic then leads to
  // AdMob.
  caller.CallingAdsThroughAssignIds(Adspref::JustStatic, false);
  ads.t().advance(0.5);
  EXPECT_EQ(shown_network(ads), "admob");
}

TEST(AdsCaller, ThePauseAdWaitsForThePingWhileTheGameStandsStillAndComesFromAdMob) {
  test::AdStack ads;
  ads.load();
  ads.manager().IsForFamily = false;
  ads.start_networks();
  // The ping answers slowly (5 s) and the runner's pause stops game time.
  ads.game().network().configure(engine::NetworkKind::Wifi, 5000);
  ads.manager().CallInterstitialAd(Adspref::JustStatic, false);
  // Stopped after the request, so the wait for the ping is already under way when game time
  // freezes.
  ads.game().clock().set_time_scale(0);
  // Four seconds pass with the reply due at five. A wait that gave up after a fixed real time
  // would have shown an ad by now.
  ads.t().advance(4.0);
  EXPECT_EQ(shown_network(ads), "none") << "the budget does not run down while paused";
  // Brings the total to 5.5 s, past the 5 s reply. The ad must appear although game time has not
  // moved.
  ads.t().advance(1.5);
  EXPECT_EQ(shown_network(ads), "admob") << "a slow reply is a false verdict: AdMob";
  EXPECT_EQ(ads.networks().records().back()["closeAfter"], 1.0);
}

TEST(TestPanel, VideoAdShowsAnInterstitialAndAddRewardCountsScore) {
  test::AdStack ads;
  ads.load();
  ads.start_networks();
  engine::Object& panel = ads.game().world().create("Panel");
  engine::Object& label = ads.game().world().create("Score", &panel);
  auto& text = label.add_component<engine::Text>();
  // Kept inactive until RewardedText is set, so the component already has its label when it is
  // enabled.
  panel.set_active(false);
  auto& calls = panel.add_component<TestAdCalls>();
  calls.RewardedText = &text;
  panel.set_active(true);
  // One frame lets the panel write its starting score into the label.
  ads.t().step();
  EXPECT_EQ(text.text(), "0");
  calls.AddReward();
  EXPECT_EQ(text.text(), "300");
  // The reward goes to the stored "Score" as well as to the label: 0 + 300 = 300.
  EXPECT_EQ(ads.game().settings().get_int("Score"), 300);
  calls.VideoAd();
  ads.t().advance(0.5);
  const auto shown = ads.records("overlay", "shown");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["format"], "interstitial");
}

}  // namespace
