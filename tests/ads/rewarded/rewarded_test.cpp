// The rewarded flows through the real SDK stand-ins: the coin button, the video-count lock, the
// temporary and permanent locks, and the answers a child gets when the video is closed early,
// when nothing loads, and when a network event comes long after the outcome.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ads/config/RewardedCallback.h"
#include "ads/rewarded/DestroyableRewardedAdCaller_Zel.h"
#include "ads/rewarded/RewardVideoAdCaller_Zel.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/ads/AdStack.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

// Counts the coin button's scene events.
class EventCounter : public engine::Component {
 public:
  int successes = 0;
  int failures = 0;
  void Success() { ++successes; }
  void Failure() { ++failures; }
};

constexpr const char* kCoinButton = "/Canvas/CoinButton";
// The lock is a child of the card it covers. Once it opens, the lock object is gone and looking up
// this path gives null.
constexpr const char* kLock = "/Canvas/Card/Video_Card";

// The fixture scene with its networks started; `family` is the ad manager's IsForFamily, which
// with "showAds" off sends every video to AdMob and otherwise to ironSource first.
struct Flow {
  // The order matters. The event type is registered before the bindings name it as text, the scene
  // is loaded before its manager and button are looked up, and the networks start last, when the
  // manager has its settings.
  explicit Flow(bool family = true, bool start = true) {
    ads.game()
        .types()
        .add<EventCounter>("EventCounter")
        .op("Success", &EventCounter::Success)
        .op("Failure", &EventCounter::Failure);
    ads.load();
    ads.manager().IsForFamily = family;
    engine::Object& button = *ads.t().find(kCoinButton);
    counter = &button.add_component<EventCounter>();
    auto& caller = *button.get_component<RewardVideoAdCaller_Zel>();
    caller.OnWatchVideoSuccess.bindings.push_back({&button, "EventCounter", "Success", {}});
    caller.OnWatchVideoFailed.bindings.push_back({&button, "EventCounter", "Failure", {}});
    // Without the start, a test can still change the manager's ad ids before any network uses
    // them.
    if (start) ads.start_networks();
  }
  // Taps, lets the connectivity check answer and the video show.
  void ask(const std::string& path) {
    // An ASSERT in a helper leaves the helper and not the test, so after a failure here the test
    // goes on to its next line.
    ads.t().tap(path);
    ads.t().advance(0.3);
    ASSERT_TRUE(ads.networks().full_screen_showing()) << "no video for " << path;
  }
  void watch_to_the_end() {
    // Just past the 2 s at which the reward comes, so the close that follows is a close after the
    // reward.
    ads.t().advance(2.1);
    ASSERT_TRUE(ads.close_ad());
    ads.t().advance(0.2);
  }
  void close_early() {
    ads.t().advance(1.1);  // the close button shows after 1 s, the reward comes at 2 s
    ASSERT_TRUE(ads.close_ad());
    ads.t().advance(0.2);
  }
  // Valid while the lock exists: find gives null after the lock has opened, and the result is used
  // unchecked.
  std::string count_label() {
    return ads.t().find(std::string(kLock) + "/Count")->get_component<engine::Text>()->text();
  }

  test::AdStack ads;
  EventCounter* counter = nullptr;
};

// Builds the flow with its defaults, family on and networks started. Tests that need other
// arguments make a Flow of their own under the RewardedFlow name.
class Rewarded : public ::testing::Test, public Flow {};

TEST(RewardedFlow, ACoinVideoWatchedToTheEndGrantsOneHundredOnceAndNoFailure) {
  for (bool family : {true, false}) {  // AdMob, then ironSource first
    SCOPED_TRACE(family ? "AdMob" : "ironSource");
    Flow f(family);
    f.ask(kCoinButton);
    const auto shown = f.ads.records("overlay", "shown");
    // One overlay in total, so in the ironSource round AdMob has not shown a video as well.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["network"], family ? "admob" : "ironsource");
    f.watch_to_the_end();
    EXPECT_EQ(f.ads.coins(), 100);
    EXPECT_EQ(f.counter->successes, 1);
    EXPECT_EQ(f.counter->failures, 0) << "the close after a reward is no failure";
    EXPECT_EQ(f.ads.t().find("/Canvas/Coins")->get_component<engine::Text>()->text(), "100");
  }
}

// The close at about 1.1 s falls between the close button and the reward. The player must still
// get an answer: one failure event, no success and no coins.
TEST(RewardedFlow, ACoinVideoClosedEarlyGrantsNothingAndAnswersTheTap) {
  for (bool family : {true, false}) {
    SCOPED_TRACE(family ? "AdMob" : "ironSource");
    Flow f(family);
    f.ask(kCoinButton);
    f.close_early();
    EXPECT_EQ(f.ads.coins(), 0);
    EXPECT_EQ(f.counter->successes, 0);
    EXPECT_EQ(f.counter->failures, 1);
  }
}

TEST_F(Rewarded, TheVideoCountLockCountsThreeVideosThenOpensAndStaysOpen) {
  EXPECT_EQ(count_label(), "0/3");
  for (const char* after : {"1/3", "2/3"}) {
    ask(kLock);
    watch_to_the_end();
    EXPECT_EQ(count_label(), after);
    // The card's own button stays disabled during the count and is released by the third video.
    EXPECT_FALSE(ads.t().find("/Canvas/Card")->get_component<engine::Button>()->enabled());
  }
  ask(kLock);
  watch_to_the_end();
  EXPECT_EQ(ads.t().find(kLock), nullptr);
  EXPECT_TRUE(ads.t().find("/Canvas/Card")->get_component<engine::Button>()->enabled());
  // The count is stored in the settings under the lock object's name; that stored 3 opens the lock
  // after the reload below.
  EXPECT_EQ(ads.game().settings().get_int("Video_Card"), 3);
  EXPECT_EQ(ads.toasts("Rewarded Video Ad Failed"), 0) << "no failure after a success";

  ads.t().load(test::AdStack::kScene);
  ads.t().step();
  EXPECT_EQ(ads.t().find(kLock), nullptr) << "open at once on the next visit";
}

TEST_F(Rewarded, ALockVideoClosedEarlyCountsNothingAndSaysSo) {
  ask(kLock);
  close_early();
  EXPECT_EQ(count_label(), "0/3");
  // The label and the stored count are both checked, so a video closed early cannot surface as
  // progress on a later visit.
  EXPECT_EQ(ads.game().settings().get_int("Video_Card"), 0);
  EXPECT_EQ(ads.toasts("Rewarded Video Ad Failed"), 1);
}

TEST_F(Rewarded, ABackgroundReloadFailureLongAfterTheOutcomeReachesNobody) {
  // The video is already showing when the ids change, so the watched video itself is unaffected
  // and just the loads after it fail.
  ask(kCoinButton);
  // Every reload from here on fails, as a network's fill can dry up.
  ads.manager().RewardedIDs = {"none-rewarded"};
  ads.manager().admobRewarded = "none-rewarded";
  watch_to_the_end();
  ads.t().advance(1.0);
  // Proves that a reload really failed during the wait; without it, the check for zero failures
  // could pass because nothing had happened.
  EXPECT_GE(ads.records("event", "failedToLoad").size(), 1u);
  EXPECT_EQ(counter->failures, 0);
  // The shared callback target must be empty or lead to no object, so that a late event has nobody
  // to reach.
  EXPECT_TRUE(RewardedCallback::object.empty() || !RewardedCallback::object.get());
}

TEST(RewardedFlow, NoVideoLoadedAnswersAtOnceWithTheNoVideoToast) {
  // The networks are held back until the ids without fill are in place; otherwise a video could
  // load first and the tap would show it.
  Flow f(true, false);
  test::AdStack& ads = f.ads;
  ads.manager().RewardedIDs = {"none-rewarded"};
  ads.manager().admobRewarded = "none-rewarded";
  ads.start_networks();
  ads.t().tap(kLock);
  ads.t().advance(0.3);
  EXPECT_FALSE(ads.networks().full_screen_showing());
  EXPECT_EQ(ads.toasts("Sorry,No Video Available"), 1);
  // The tap brings two toasts, one giving the reason and one from the lock's own failure path.
  EXPECT_EQ(ads.toasts("Rewarded Video Ad Failed"), 1);
}

// Writes the fixture with the lock's kind changed.
std::string fixture_with_lock_type(test::TempDir& dir, const std::string& kind) {
  std::string s = test::read_fixture(test::AdStack::kScene);
  const std::string from = "\"rewardedVideoType\": \"VideoCountUnlock\"";
  // Throws if the fixture no longer contains the text, because find then gives npos. The written
  // file lasts as long as dir, which must therefore outlive each load of the returned path.
  s.replace(s.find(from), from.size(), "\"rewardedVideoType\": \"" + kind + "\"");
  return dir.write("ads.scene.json", s).string();
}

TEST(RewardedFlow, APermanentLockStaysOpenAcrossAReloadATemporaryOneComesBack) {
  struct Case {
    const char* kind;
    bool open_after_reload;
  };
  for (const Case& c : {Case{"PremanentUnlock", true}, Case{"TempUnlock", false}}) {
    SCOPED_TRACE(c.kind);
    test::AdStack stack;
    test::TempDir dir("rw-ads-lock");
    const std::string scene = fixture_with_lock_type(dir, c.kind);
    stack.t().load(scene);
    stack.start_networks();
    stack.t().tap(kLock);
    // Covers the 0.3 s that the connectivity check gets elsewhere and the 2 s to the reward, so
    // the close counts as watched.
    stack.t().advance(2.5);
    ASSERT_TRUE(stack.close_ad());
    stack.t().advance(0.2);
    EXPECT_EQ(stack.t().find(kLock), nullptr) << "opened by the video";
    // Loads the same file in the same game, so the stored settings survive and the scene objects
    // are new. The permanent kind opens from the settings; the temporary one has nothing stored
    // and is back.
    stack.t().load(scene);
    stack.t().step();
    EXPECT_EQ(stack.t().find(kLock) == nullptr, c.open_after_reload);
  }
}

TEST(RewardedFlow, AnItemWithBoth2DAnd3DCollidersHasOnlyIts2DColliderLocked) {
  test::AdStack ads;
  ads.load();
  engine::Object& item = ads.game().world().create("Item");
  auto& box2d = item.add_component<engine::BoxCollider2D>();
  auto& box3d = item.add_component<engine::BoxCollider>();
  auto& button = item.add_component<engine::Button>();
  engine::Object& lock = ads.game().world().create("Lock_Item", &item);
  // The component is added while its object is inactive and goes to work at set_active(true), with
  // the item's colliders and button already in place. The checks follow at once, with no step in
  // between.
  lock.set_active(false);
  lock.add_component<DestroyableRewardedAdCaller_Zel>();
  lock.set_active(true);
  EXPECT_FALSE(box2d.enabled());
  // When a 2D collider is present, the 3D collider and the button are left as they were.
  EXPECT_TRUE(box3d.enabled());
  EXPECT_TRUE(button.enabled());
  // Calls the watched outcome directly, without a network or a video, and the 2D collider comes
  // back.
  lock.get_component<DestroyableRewardedAdCaller_Zel>()->VideoWatches();
  EXPECT_TRUE(box2d.enabled());
}

TEST(RewardedOffline, WithoutANetworkEveryTapIsAnsweredWithAToast) {
  test::AdStack ads([](app::RunOptions& o) { o.config = "tests/fixtures/ads/offline.json"; });
  ads.load();
  ads.t().tap(kCoinButton);
  ads.t().tap(kLock);
  EXPECT_EQ(ads.toasts("No, Network Available"), 2);
  // Test mode skips the connectivity check but still needs a connection.
  ads.manager().TestingInEditor = true;
  // The toast differs from the two above because this call goes past the connectivity check and is
  // stopped later, by the missing connection.
  ads.call("/AdManager/RewardedAds", "WatchRewardedVideoAd_Zel", "CallRewardedAd");
  EXPECT_EQ(ads.toasts("Sorry,No Internet Connection"), 1);
}

}  // namespace
