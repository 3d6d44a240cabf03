// The AdMob adapter against the SDK stand-in: the banner waterfall into ironSource, the stored
// unit positions, queries before initialisation, low-end rewarded, and the child-safety tags on
// every request.
#include <gtest/gtest.h>

#include "ads/admob/IntitializeAdmobAds_Zel.h"
#include "ads/config/AdsInitilizer.h"
#include "engine/platform/SettingsStore.h"
#include "tests/ads/AdStack.h"

namespace {

// Ids starting with "none-" fail to load in this test, so each failure moves the stored BannerID
// on by one: 0, 1, 2. The third failure has no id left to try, which leaves the position on the
// last index, 2, and hands the banner over to ironSource.
TEST(AdmobBanner, ThreeFailingIdsWalkTheListThenFallBackToIronSource) {
  test::AdStack ads;
  ads.load();
  // Replaced after the load, so the fixture's own ids do not overwrite the list, and before the
  // networks start, because the start-up routine is what requests the banner.
  ads.manager().BannerIds = {"none-banner-1", "none-banner-2", "none-banner-3"};
  // Longer than the default 1.8 s: the banner request comes a second after the networks start, and
  // three loads must then fail one after another.
  ads.start_networks(3.0);
  std::vector<std::string> units;
  for (const auto& r : ads.records("call", "load"))
    if (r["format"] == "banner") units.push_back(r["unit"]);
  EXPECT_EQ(units, (std::vector<std::string>{"none-banner-1", "none-banner-2", "none-banner-3"}));
  EXPECT_EQ(ads.game().settings().get_int("BannerID"), 2);
  EXPECT_EQ(ads.records("call", "loadBanner").size(), 1u) << "the ironSource banner";
  EXPECT_TRUE(ads.networks().ironsource().banner_visible());

  // An opened banner and the next initialisation both start the list again.
  IntitializeAdmobAds_Zel::_instance->HandleOnAdOpened();
  EXPECT_EQ(ads.game().settings().get_int("BannerID"), 0);
  // Moved back to 2 first, so that the 0 read below can come from CallAds alone and not from the
  // opened banner above.
  ads.game().settings().set_int("BannerID", 2);
  IntitializeAdmobAds_Zel::_instance->CallAds();
  ads.t().advance(0.5);
  EXPECT_EQ(ads.game().settings().get_int("BannerID"), 0);
}

TEST(AdmobBanner, OneIdInTheListIsNotRetriedByItself) {
  test::AdStack ads;
  ads.load();
  ads.manager().BannerIds = {"none-banner-1"};
  ads.manager().adsPosition = AdPosition::Center;  // and no ironSource fallback there
  ads.start_networks(3.0);
  int banner_loads = 0;
  for (const auto& r : ads.records("call", "load")) banner_loads += r["format"] == "banner";
  EXPECT_EQ(banner_loads, 1);
  EXPECT_EQ(ads.records("call", "loadBanner").size(), 0u);
}

// The start-up routine requests the banner a second after the networks start, whatever scene is
// open by then: one that hid the banner must not see it appear when the load ends.
TEST(AdmobBanner, ABannerLoadedAfterTheSceneHidItStaysHiddenUntilShown) {
  // The pass without hiding is the control: it shows that the same load does make a banner
  // visible, so a hidden one in the other pass is due to HideBanner.
  for (const bool hidden : {true, false}) {
    test::AdStack ads;
    ads.load();
    // Called while there is no banner yet, so the wish to hide has to be remembered until the load
    // ends.
    if (hidden) ads.manager().HideBanner();
    ads.start_networks(3.0);
    // An ASSERT, because the lines below dereference the view.
    ASSERT_TRUE(IntitializeAdmobAds_Zel::bannerView) << hidden;
    EXPECT_EQ(IntitializeAdmobAds_Zel::bannerView->is_visible(), !hidden) << hidden;
    ads.manager().ShowBanner();
    EXPECT_TRUE(IntitializeAdmobAds_Zel::bannerView->is_visible()) << hidden;
  }
}

TEST(AdmobUnits, AStoredPositionBeyondItsListSelectsTheDefaultId) {
  struct Case {
    int stored;
    std::string expected;
  };
  // The list holds two ids, so positions 0 and 1 pick from it. 2 is the first position past the
  // end and -1 lies before the start; both must give the default id instead of reading outside the
  // list.
  for (const Case& c : {Case{0, "fill-inter"}, Case{1, "fill-inter-2"}, Case{2, "default-inter"},
                        Case{-1, "default-inter"}}) {
    test::AdStack ads;
    ads.load();
    ads.manager().InterIDs = {"fill-inter", "fill-inter-2"};
    ads.manager().admobInterstial = "default-inter";
    ads.game().settings().set_int("InterstitialID", c.stored);
    EXPECT_EQ(IntitializeAdmobAds_Zel::_instance->GetInterstialID(), c.expected) << c.stored;
    // Test ids take precedence over the list and the default, whatever position is stored.
    ads.manager().AdmobTestIds = true;
    EXPECT_EQ(IntitializeAdmobAds_Zel::_instance->GetInterstialID(),
              engine::AdMob::kTestInterstitialId);
  }
}

TEST(AdmobQueries, BeforeInitialisationAnswerFalseAndRequestNothing) {
  test::AdStack ads;
  ads.load();
  // The scene is loaded but the networks are not started, so the adapter exists while its SDK does
  // not run yet.
  IntitializeAdmobAds_Zel& admob = *IntitializeAdmobAds_Zel::_instance;
  EXPECT_FALSE(admob.HasAdmobInterstialAvaible());
  EXPECT_FALSE(admob.HasRewardedAvaiable());
  admob.RequestBanner();
  EXPECT_TRUE(ads.records("call", "load").empty());
  EXPECT_FALSE(admob.has_banner());
}

TEST(AdmobQueries, OnALowEndDeviceARewardedVideoLoadsButIsNeverAvailable) {
  test::AdStack ads;
  ads.load();
  ads.manager().SetLowEndDevices = true;
  ads.start_networks();
  // Proves that a rewarded video did load. Without this the false answer below could simply mean
  // that there was nothing to show.
  bool loaded = false;
  for (const auto& r : ads.records("event", "loaded")) loaded |= r["format"] == "rewarded";
  EXPECT_TRUE(loaded);
  EXPECT_FALSE(IntitializeAdmobAds_Zel::_instance->HasRewardedAvaiable());
  EXPECT_TRUE(ads.records("call", "init").empty()) << "ironSource never starts";
}

TEST(AdmobChildSafety, EveryRequestCarriesBothChildTagsAndNonPersonalisedExtra) {
  struct Case {
    bool family;
    bool personalised;
    const char* npa;
  };
  // With npa "1" a request asks for non-personalised ads, with "0" it allows personalised ones.
  // The two cases cross the family switch with the user's choice, so a tag wired to the wrong
  // setting would show.
  for (const Case& c : {Case{true, false, "1"}, Case{false, true, "0"}}) {
    test::AdStack ads;
    ads.load();
    ads.manager().IsForFamily = c.family;
    ads.start_networks();
    AdsInitilizer::PersonlizedAds = c.personalised;  // the privacy panel's choice
    // Splits the loads into those before and after the choice. The microsecond is taken off so
    // that a load recorded at this very moment counts as after it.
    const double chosen_at = ads.game().clock().real_time() - 1e-6;
    // The first id fails and the second one is then tried, so the request made by the retry is
    // checked for its tags too.
    ads.manager().BannerIds = {"none-banner-1", "fill-banner"};
    IntitializeAdmobAds_Zel::_instance->RequestBanner();
    IntitializeAdmobAds_Zel::_instance->CallRewardBasedVideo();
    ads.t().advance(1.0);
    const auto loads = ads.records("call", "load");
    // Keeps the loop below from passing on an empty or nearly empty list.
    ASSERT_GE(loads.size(), 4u);
    for (const auto& r : loads) {
      EXPECT_EQ(r["tagForUnderAgeOfConsent"], c.family) << r.dump();
      EXPECT_EQ(r["tagForChildDirectedTreatment"], c.family) << r.dump();
      // Loads sent during start-up went out before the choice and must carry "1" even in the case
      // that later allows personalised ads.
      EXPECT_EQ(r["extras"]["npa"], r["at"].get<double>() < chosen_at ? "1" : c.npa) << r.dump();
    }
    // ironSource hears the audience before it starts.
    const auto init = ads.records("call", "init");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0]["childDirected"], c.family) << init[0].dump();
    const auto meta = ads.records("call", "setMetaData");
    // The metadata is sent for a family audience only; otherwise the call is left out, not sent
    // with "false".
    ASSERT_EQ(meta.size(), c.family ? 1u : 0u);
    if (c.family) {
      EXPECT_EQ(meta[0]["key"], "is_child_directed");
      EXPECT_EQ(meta[0]["value"], "true");
    }
  }
}

}  // namespace
