// The ad manager's retention event and remote update, the low-end switch at 2100/2101 MB, and
// the network starter that waits for the privacy acceptance and for a network.
#include <gtest/gtest.h>

#include <chrono>

#include <fstream>
#include <sstream>

#include "engine/platform/Analytics.h"
#include "engine/platform/DateBinary.h"
#include "engine/platform/Device.h"
#include "engine/platform/Network.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/platform/SettingsStore.h"
#include "tests/ads/AdStack.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

// Each case runs in its own stack. The stored counter goes in through the load callback and the
// remote one through set_values, so the manager meets both when it starts. Equal counters (3 and
// 3, 0 and 0) and a lower remote one (2 against 3) copy nothing; 4 against 3 copies the whole set.
TEST(RemoteUpdate, CopiesOnlyANewerConfigurationAndLeavesTheRunningFields) {
  struct Case {
    int stored;
    int remote;
    bool copies;
  };
  for (const Case& c :
       {Case{3, 3, false}, Case{3, 2, false}, Case{3, 4, true}, Case{0, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.stored) + " vs " + std::to_string(c.remote));
    test::AdStack ads;
    // Besides the counter, each remote value differs from what the manager is running with, so
    // both a copy into the store and an unwanted change to a running field would show.
    ads.game().remote_config().set_values({{"updateCounter", c.remote},
                                           {"show_banner", 0},
                                           {"banner_type", 2},
                                           {"admobBanner", "remote-banner"}});
    ads.load([&](engine::SettingsStore& s) { s.set_int("updateCounter", c.stored); });
    // 2.9 s and then 0.2 s lie on either side of the 3 s wait: with 3 stored and 4 remote, the
    // store still says 3 after the first step and 4 after the second.
    ads.t().advance(2.9);
    EXPECT_EQ(ads.game().settings().get_int("updateCounter"), c.stored) << "3 s of real time first";
    ads.t().advance(0.2);
    auto& store = ads.game().settings();
    EXPECT_EQ(store.get_int("updateCounter"), c.copies ? c.remote : c.stored);
    // Asks for the key itself, because the remote show_banner is 0 and a plain read could not tell
    // a stored 0 from a missing key.
    EXPECT_EQ(store.has_key("show_banner"), c.copies);
    if (c.copies) {
      // The default of -1 is no remote value, so a key that was not copied fails here and cannot
      // pass as 0.
      EXPECT_EQ(store.get_int("show_banner", -1), 0);
      EXPECT_EQ(store.get_int("banner_type", -1), 2);
      EXPECT_EQ(store.get_string("admobBanner"), "remote-banner");
    }
    EXPECT_EQ(ads.manager().showBanner, ShowBannerEnum::showBanner) << "used from the next start";
    EXPECT_EQ(ads.manager().admobBanner, "fill-banner");
  }
}

TEST(Retention, FirstStartReportsAboutZeroDaysLaterStartsTheFractionalDays) {
  // A negative value leaves StartDate unwritten, which makes it the first start. The other two
  // write a date that many days back, so 1.5 becomes 129600 s before now.
  for (double days_ago : {-1.0, 1.5, 10.25}) {  // < 0: the first start
    test::AdStack ads;
    const auto now = ads.game().wall_clock().now();
    ads.load([&](engine::SettingsStore& s) {
      // The fractional days are computed in seconds as a double. The explicit duration_cast is
      // needed because chrono does not convert a floating duration to the clock's integer one by
      // itself.
      if (days_ago >= 0)
        s.set_string("StartDate",
                     engine::encode_local_date_text(
                         now - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                   std::chrono::duration<double>(days_ago * 86400))));
    });
    const auto& events = ads.game().analytics().events();
    // An assertion, since the lines below index the first event; with an empty list they would
    // read past its end.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Self Retention");
    ASSERT_EQ(events[0].parameters.size(), 1u);
    EXPECT_EQ(events[0].parameters[0].first, "AssignAdIds");
    // The tolerance of 0.001 day is 86.4 s, room for the time between the now taken above and the
    // manager's own reading of the clock.
    EXPECT_NEAR(std::stod(events[0].parameters[0].second), days_ago < 0 ? 0 : days_ago, 0.001);
    // This holds for the first start too, where the test wrote no StartDate: the manager must have
    // stored a readable one itself.
    EXPECT_TRUE(engine::decode_date_text(ads.game().settings().get_string("StartDate")));
  }
}

// Both devices load a scene with SetLowEndDevices on, and only the memory size differs. At 2100 MB
// the switch stays, and with it the retention event, the remote update and ironSource stay away;
// at 2101 MB it is cleared and all three happen.
TEST(LowEnd, A2100MbDeviceKeepsTheSwitchA2101MbDeviceClearsIt) {
  for (int mb : {2100, 2101}) {
    SCOPED_TRACE(mb);
    test::AdStack ads;
    engine::DeviceInfo info = ads.game().device().info();
    info.memory_mb = mb;
    // Set before the scene loads, so that the manager finds this memory size when it starts.
    ads.game().device().set_info(info);
    ads.game().remote_config().set_values({{"updateCounter", 5}});
    std::string scene = test::read_fixture(test::AdStack::kScene);
    // 19 is the length of the text searched for, so exactly that text is swapped for itself plus
    // the switch. If the fixture stops containing it, find gives npos and replace throws, so the
    // test cannot run on an unchanged scene.
    scene.replace(scene.find("\"IsForFamily\": true"), 19,
                  "\"IsForFamily\": true, \"SetLowEndDevices\": true");
    test::TempDir dir("rw-ads-lowend");
    ads.t().load(dir.write("ads.scene.json", scene).string());
    // 3.5 s is longer than the 3 s wait of the remote update, so a counter still at 0 means the
    // update was skipped and is not merely pending.
    ads.start_networks(3.5);
    const bool low = mb == 2100;
    EXPECT_EQ(ads.manager().SetLowEndDevices, low);
    EXPECT_EQ(ads.game().analytics().events().empty(), low) << "retention event";
    EXPECT_EQ(ads.game().settings().get_int("updateCounter"), low ? 0 : 5) << "remote update";
    EXPECT_EQ(ads.records("call", "init").empty(), low) << "ironSource";
    EXPECT_FALSE(ads.records("call", "initialize").empty()) << "AdMob starts either way";
  }
}

// Three phases on one stack: 5 s without the acceptance, 10 s with it but without a network, then
// 30 s with a network. Records may appear in the last phase alone.
TEST(NetworkStart, NothingStartsBeforeTheAcceptanceAndNoNetworkMeansWaiting) {
  test::AdStack ads([](app::RunOptions& o) { o.config = "tests/fixtures/ads/offline.json"; });
  ads.load();
  ads.t().advance(5);
  EXPECT_TRUE(ads.networks().records().empty()) << "no network before the privacy acceptance";
  ads.call("/AdManager/AdsInitilizer", "AdsInitilizer", "CallAdsNow");
  // Comes while the first call is still waiting for a network. The counts of 1 at the end show
  // that it does not lead to a second start.
  ads.call("/AdManager/AdsInitilizer", "AdsInitilizer", "CallAdsNow");  // a second tap
  ads.t().advance(10);
  EXPECT_TRUE(ads.networks().records().empty()) << "no network yet";
  // The network appears in the middle of the run, so the waiting starter has to notice it without
  // another call.
  ads.game().network().configure(engine::NetworkKind::Cellular, 20);
  ads.t().advance(30);
  EXPECT_EQ(ads.records("call", "initialize").size(), 1u) << "within 30 s of a network, once";
  EXPECT_EQ(ads.records("call", "init").size(), 1u);
}

}  // namespace

namespace {

// The menu's privacy panel reports the acceptance at every start of the menu; the networks were
// started anew each time, dropping the loaded interstitial and the rewarded video.
TEST(NetworkStart, OnceStartedTheNetworksAreNotStartedAgainInTheSameLaunch) {
  test::AdStack ads;
  ads.load();
  // The visits are 3 s apart with a network present, so the later calls meet networks that have
  // already started, unlike the double tap above, which meets a starter still waiting.
  for (int visit = 0; visit < 3; ++visit) {
    ads.call("/AdManager/AdsInitilizer", "AdsInitilizer", "CallAdsNow");
    ads.t().advance(3);
  }
  EXPECT_EQ(ads.records("call", "initialize").size(), 1u);
  EXPECT_EQ(ads.records("call", "init").size(), 1u);
}

}  // namespace
