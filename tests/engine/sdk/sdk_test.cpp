// The SDK stand-ins and their simulated network: profile errors that name the file and the place,
// events that arrive only between frames and never for a released ad, and full-screen overlays
// that become closable in time and give the player's volume back exactly.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "engine/audio/Audio.h"
#include "engine/platform/LoadError.h"
#include "engine/platform/PlatformConfig.h"
#include "engine/sdk/AdMob.h"
#include "engine/sdk/AdNetworks.h"
#include "engine/sdk/AdProfile.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestGame.h"

namespace {

// Each row pairs a bad profile text with a fragment that must appear in the error. The texts are
// tried one by one, and a failed row does not stop the ones after it.
TEST(AdProfile, AProblemNamesTheFileThePlaceAndWhatWasExpected) {
  struct Case {
    const char* text;
    const char* says;
  };
  // Places are written as JSON Pointers, where a slash inside a key becomes ~1. The unit key "u/1"
  // therefore shows up as u~11, which keeps it apart from a key "u" with a child "1". The first
  // row is cut off and has no place to point at, so it expects a line number.
  const Case cases[] = {
      {"{\"networks\": {", "line 1"},
      {"[]", "expected an object"},
      {R"({"networks": {"applovin": {}}})", "/networks/applovin: unknown network"},
      {R"({"networks": {"admob": {"default": {"video": {}}}}})",
       "/networks/admob/default/video: unknown format"},
      {R"({"networks": {"admob": {"default": {"banner": {"fill": "sometimes"}}}}})",
       "/networks/admob/default/banner/fill: expected \"always\", \"never\" or \"after:N\""},
      {R"({"networks": {"admob": {"units": {"u/1": {"interstitial": {"closeSeconds": 6}}}}}})",
       "/networks/admob/units/u~11/interstitial/closeSeconds: expected seconds from 0 to 5"},
      {R"({"networks": {"ironsource": {"default": {"rewarded": {"loadSeconds": "fast"}}}}})",
       "loadSeconds: expected a number of seconds"},
      {R"({"network": {}})", "/network: unknown key"},
  };
  for (const Case& c : cases) {
    try {
      engine::AdProfile::parse(c.text, "config/ads/broken.json");
      // Reached only when parse did not throw. ADD_FAILURE records the failure without throwing,
      // so the catch below cannot swallow it.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::exception& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("config/ads/broken.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

TEST(AdProfile, RulesFallBackFromUnitToNetworkToAlwaysAndAfterNFillsLate) {
  // The unit "late" sets its own fill and load time but no error code, so the 3 checked below can
  // only have come from the network's default rule.
  const auto p = engine::AdProfile::parse(
      R"({"networks": {"admob": {"default": {"banner": {"fill": "never", "errorCode": 3}},
          "units": {"late": {"banner": {"fill": "after:2", "loadSeconds": 0.2}}}}}})",
      "p.json");
  EXPECT_EQ(p.rule("admob", "other", engine::AdFormat::Banner).kind, engine::FillRule::Kind::Never);
  const auto& late = p.rule("admob", "late", engine::AdFormat::Banner);
  EXPECT_EQ(late.fail_first, 2);
  EXPECT_EQ(late.error_code, 3) << "a unit's rule starts from the network's";
  // The profile has no ironsource section at all, so neither a unit nor a network rule exists and
  // the built-in Always must answer.
  EXPECT_EQ(p.rule("ironsource", "x", engine::AdFormat::Rewarded).kind,
            engine::FillRule::Kind::Always);
}

TEST(AdProfile, AMalformedProfileNamedByThePlatformConfigurationStopsTheStart) {
  test::TempDir dir("rw-sdk");
  // The fill is a number where a string is expected: valid JSON, so only the profile's own checks
  // can refuse it.
  dir.write("ads/bad.json", R"({"networks": {"admob": {"default": {"banner": {"fill": 1}}}}})");
  const auto config = dir.write("platform.json", R"({"adNetworkProfile": "ads/bad.json"})");
  app::RunOptions options;
  options.headless = true;
  options.config = config;
  options.data_dir = dir / "data";
  try {
    app::make_game(options);
    ADD_FAILURE() << "started with a broken profile";
  } catch (const engine::LoadError& e) {
    // The configuration names the profile by a relative path, yet the message must hold the full
    // path under the temporary folder, so a reader can tell which file was loaded.
    EXPECT_NE(std::string(e.what()).find((dir / "ads/bad.json").string()), std::string::npos)
        << e.what();
  }
  EXPECT_THROW(engine::PlatformConfig::parse(R"({"adNetworkProfile": ""})", "c.json"),
               engine::LoadError);
}

// The member order matters: t is built first because both references are taken from its game, and
// it is destroyed last.
struct Sdk {
  Sdk() : networks(*engine::AdNetworks::of(t.game())), admob(networks.admob()) {}
  test::TestGame t;  // config/test.json: the shipped test-mode profile
  engine::AdNetworks& networks;
  engine::AdMob& admob;
};

TEST(AdNetworks, EventsArriveBetweenFramesNeverInsideTheCall) {
  Sdk s;
  int completions = 0;
  s.admob.initialize([&] { ++completions; });
  EXPECT_EQ(completions, 0);
  s.t.advance(0.5);
  EXPECT_EQ(completions, 1);

  auto ad = s.admob.create_interstitial("ca-app-pub-0000000000000000/1000000002");
  int loaded = 0;
  // The handler is set before load_ad, so the event cannot come before there is someone to hear
  // it.
  ad->on_ad_loaded = [&] { ++loaded; };
  ad->load_ad({});
  s.t.step();
  EXPECT_EQ(loaded, 0) << "the load takes its profile's time";
  s.t.advance(1.0);
  EXPECT_EQ(loaded, 1);

  // A released or destroyed ad hears nothing more.
  auto gone = s.admob.create_interstitial("ca-app-pub-0000000000000000/1000000002");
  auto destroyed = s.admob.create_interstitial("ca-app-pub-0000000000000000/1000000002");
  int late = 0;
  // Both ads share one counter, so an event from either one fails the test.
  gone->on_ad_loaded = destroyed->on_ad_loaded = [&] { ++late; };
  gone->load_ad({});
  destroyed->load_ad({});
  // Both loads are still pending here. The first ad loses its owner, while the second is destroyed
  // through its own method with the handle still held; the two paths must both silence the event.
  gone.reset();
  destroyed->destroy();
  s.t.advance(1.0);
  EXPECT_EQ(late, 0);
}

TEST(AdNetworks, AFullScreenAdIsClosableInTimeAndGivesTheVolumeBack) {
  Sdk s;
  auto* audio = s.t.game().subsystem<engine::Audio>();
  // An uneven volume, so that putting back a fixed value such as 1 instead of the saved one would
  // be noticed.
  audio->set_listener_volume(0.37f);
  s.admob.initialize({});
  s.t.advance(0.5);
  auto banner = s.admob.create_banner_view("ca-app-pub-0000000000000000/1000000021",
                                           engine::AdSize::banner(), engine::AdMobPosition::Top);
  banner->load_ad({});
  auto ad = s.admob.create_rewarded_ad("ca-app-pub-0000000000000000/1000000003");
  bool rewarded = false, closed = false;
  ad->on_user_earned_reward = [&](const engine::AdReward&) { rewarded = true; };
  ad->on_ad_closed = [&] { closed = true; };
  ad->load_ad({});
  s.t.advance(1.0);
  // Asserted before the ad is shown: the later checks that the banner hides and returns mean
  // nothing if it never appeared.
  ASSERT_TRUE(banner->is_visible());
  ad->show();
  s.t.step();
  EXPECT_EQ(audio->listener_volume(), 0) << "the game is silent under the ad";
  EXPECT_FALSE(banner->is_visible()) << "one placement on the screen at a time";
  EXPECT_FALSE(s.networks.close_full_screen()) << "no close button yet";
  // With the step above, the overlay has been up for 1.9 s plus one frame, still short of the 2 s
  // delay. The next 0.1 s carries it past.
  s.t.advance(1.9);
  EXPECT_FALSE(s.networks.close_button_visible());
  s.t.advance(0.1);  // the profile's close delay is 2 s
  ASSERT_TRUE(s.networks.close_button_visible());
  EXPECT_NE(s.t.find("/AdOverlay/Close"), nullptr);
  // About 2 s of a 5 s video have played, so the ad must report closed but give no reward.
  s.t.tap("/AdOverlay/Close");  // early: the video runs 5 s
  s.t.step();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(rewarded);
  EXPECT_FLOAT_EQ(audio->listener_volume(), 0.37f);
  EXPECT_TRUE(banner->is_visible());
  // Taken after the last step, so the newest record is the one that tells how the overlay ended.
  const auto& last = s.networks.records().back();
  EXPECT_EQ(last["overlay"], "closed");
  EXPECT_FLOAT_EQ(last["volumeAfter"].get<float>(), 0.37f);
}

// The phone pauses an app under its ad screen: game time stands still while the ad shows, and a
// scale the game set to 0 itself (a paused runner) stays 0 after it.
TEST(AdNetworks, TheGameStandsStillUnderAFullScreenAd) {
  for (const float before : {1.0f, 0.0f}) {
    SCOPED_TRACE(before);
    // A fresh game for each scale, so nothing left by the first pass can affect the second.
    Sdk s;
    s.admob.initialize({});
    s.t.advance(0.5);
    auto ad = s.admob.create_interstitial("ca-app-pub-0000000000000000/1000000002");
    ad->load_ad({});
    s.t.advance(1.0);
    // Set after loading and just before show, since this is the value the overlay has to remember.
    s.t.game().clock().set_time_scale(before);
    ad->show();
    s.t.step();
    // Only the pass that starts at 1 proves the ad stopped the clock; in the other pass the scale
    // was 0 already.
    EXPECT_EQ(s.t.game().clock().time_scale(), 0.0f);
    const double game_time = s.t.game().clock().game_time();
    // Long enough for the close button although game time does not move, so the close delay must
    // not be counted in game time. If it were, the ad could never be closed.
    s.t.advance(2.1);
    EXPECT_EQ(s.t.game().clock().game_time(), game_time) << "no game time passes under the ad";
    ASSERT_TRUE(s.networks.close_full_screen());
    s.t.step();
    EXPECT_EQ(s.t.game().clock().time_scale(), before);
  }
}

}  // namespace
