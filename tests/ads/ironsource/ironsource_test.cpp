// The ironSource adapter against the SDK stand-in: the fallback banner's position rule, the
// interstitial query that starts a load, one reward per reward event, and its exact log lines.
#include <gtest/gtest.h>

#include "ads/config/RewardedCallback.h"
#include "ads/ironsource/InitializeIronSource_Zel.h"
#include "engine/sdk/IronSource.h"
#include "tests/ads/AdStack.h"

namespace {

// For a corner or the centre the adapter must not call the SDK at all; the count of loadBanner
// records tells that apart from a banner that was loaded but kept hidden.
TEST(IronSourceBanner, LoadsOnlyAtTheTopOrTheBottom) {
  struct Case {
    AdPosition position;
    bool loads;
  };
  for (const Case& c : {Case{AdPosition::Top, true}, Case{AdPosition::Bottom, true},
                        Case{AdPosition::TopLeft, false}, Case{AdPosition::Center, false}}) {
    test::AdStack ads;
    ads.load();
    ads.start_networks();
    // The position is changed after the networks have started, so it is CallBannerAdIS that has to
    // read the current value.
    ads.manager().adsPosition = c.position;
    InitializeIronSource_Zel::instance->CallBannerAdIS();
    ads.t().advance(0.3);
    EXPECT_EQ(ads.records("call", "loadBanner").size(), c.loads ? 1u : 0u);
    EXPECT_EQ(ads.networks().ironsource().banner_visible(), c.loads);
  }
}

TEST(IronSourceBanner, AFallbackBannerArrivingWhileTheSceneWantsNoneStaysHidden) {
  test::AdStack ads;
  ads.load();
  ads.start_networks();
  ads.manager().HideBanner();
  InitializeIronSource_Zel::instance->CallBannerAdIS();
  ads.t().advance(0.3);
  // The load still goes out; hiding is applied when the banner arrives, so both expectations are
  // needed to tell a hidden banner from one never requested.
  EXPECT_EQ(ads.records("call", "loadBanner").size(), 1u);
  EXPECT_FALSE(ads.networks().ironsource().banner_visible());
}

TEST(IronSourceInterstitial, AQueryWithoutAReadyAdLoadsOneAndTheNextFindsIt) {
  test::AdStack ads;
  ads.load();
  ads.start_networks();
  InitializeIronSource_Zel& iron = *InitializeIronSource_Zel::instance;
  ads.networks().ironsource().show_interstitial();  // uses the one loaded at start
  ads.t().advance(1.2);
  ASSERT_TRUE(ads.close_ad());
  EXPECT_TRUE(ads.t().log_contains("relay-script: I got InterstitialAdClosedEvent"));
  ads.t().advance(0.3);
  EXPECT_TRUE(iron.HasIronSourceInter()) << "closing loads the next one";
  ads.networks().ironsource().show_interstitial();
  ads.t().advance(1.2);
  ASSERT_TRUE(ads.networks().close_full_screen());
  // A single frame delivers the close but is too short for the new load to finish, so the query
  // below finds nothing. After another 0.3 s the same query succeeds.
  ads.t().step();  // the close arrives and the next load starts
  EXPECT_FALSE(iron.HasIronSourceInter());
  ads.t().advance(0.3);
  EXPECT_TRUE(iron.HasIronSourceInter());
}

TEST(IronSourceRewarded, ARewardSendsOneVideoWatchesAndLogsItsLines) {
  test::AdStack ads;
  ads.load();
  ads.manager().IsForFamily = false;
  ads.start_networks();
  EXPECT_TRUE(ads.t().log_contains(
      "relay-script: I got RewardedVideoAvailabilityChangedEvent, value = True"));
  ads.game().world().create("Asker");
  // The callback needs an object as its receiver, so a plain one is created and set before the
  // video is asked for.
  engine::Object& asker = *ads.t().find("/Asker");
  RewardedCallback::set(asker);
  // Enabling the adapter again must not register its handlers a second time.
  InitializeIronSource_Zel::instance->set_enabled(false);
  InitializeIronSource_Zel::instance->set_enabled(true);
  InitializeIronSource_Zel::instance->ShowIronRewarded();
  // The reward comes at 2 s, so 2.2 s passes it and the close that follows comes after a full
  // viewing.
  ads.t().advance(2.2);
  ASSERT_TRUE(ads.networks().close_full_screen());
  ads.t().step();
  // The counts are exact because a handler registered twice by the disable and enable above would
  // write each line twice.
  EXPECT_EQ(
      ads.log_count("relay-script: I got RewardedVideoAdRewardedEvent, amount = 1 name = Coins"),
      1);
  EXPECT_EQ(ads.log_count("relay-script: I got RewardedVideoAdStartedEvent"), 1);
  EXPECT_EQ(ads.log_count("relay-script: I got RewardedVideoAdEndedEvent"), 1);
  InitializeIronSource_Zel::instance->ShowIronRewarded();  // the next one is still loading
  EXPECT_TRUE(
      ads.t().log_contains("relay-script: IronSource.Agent.isRewardedVideoAvailable - False"));
  ads.networks().ironsource().show_rewarded_video();
  ads.t().step();
  EXPECT_TRUE(ads.t().log_contains(
      "relay-script: I got RewardedVideoAdShowFailedEvent, code :  509, description : "));
}

}  // namespace
