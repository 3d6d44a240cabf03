// The template's systems as the shipped game runs them, through the real binary: the coin
// video's popup and the rewarded-video taps' analytics, every kind of lock on the cards that
// carry them (opened, then seen again on the next visit), the low-end path of a small device
// and its absence on any other, and the grown-ups' corner with its links and the publisher's
// pages, reached on a fresh install without network or cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/HeadlessRun.h"
#include "tests/support/LogLines.h"
#include "tests/support/StateQuery.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

// `seconds` decides how far into the script the state is taken: the locks tests run one script for
// 7.5, 35 and 40.5 seconds to look at three moments of it. The checks in here are non-fatal,
// because gtest's ASSERT macros need a function returning void, so the caller gets the state even
// after a failure.
json run(const char* script, double seconds, const std::string& config = "config/test.json") {
  test::TempDir dir("rw-wiring");
  const auto result = test::run_headless(RW_APP_BINARY, dir,
                                         {.script = script, .seconds = seconds, .config = config});
  EXPECT_EQ(result.status(), 0) << result.child.err;
  // A clean exit is not enough: each log line that looks like an error is a failure of its own in
  // every test that calls this.
  for (const std::string& line : test::error_like_lines(result.state["log"])) ADD_FAILURE() << line;
  return result.state;
}

// False both for an object that is inactive and for one that does not exist, so EXPECT_FALSE on it
// does not prove that the object is there.
bool active(const json& state, const std::string& path) {
  const json* o = test::object_at(state, path);
  return o && (*o)["activeInHierarchy"].get<bool>();
}
// Counts inactive objects too. False means that nothing is at the path, which is how the tests
// tell a removed lock from a hidden one.
bool present(const json& state, const std::string& path) {
  return test::object_at(state, path) != nullptr;
}
// A missing object, a missing Button and a disabled Button all give false.
bool button_enabled(const json& state, const std::string& path) {
  const json* o = test::object_at(state, path);
  const json* b = o ? test::component_of(*o, "Button") : nullptr;
  return b && (*b)["enabled"].get<bool>();
}
int shown(const json& state, const std::string& format) {
  int n = 0;
  // Entries without "overlay" fall back to "" and are passed over. "format" is read only once the
  // left side holds, since [] on a const json needs the key to be there.
  for (const auto& a : state["ads"])
    n += a.value("overlay", "") == "shown" && a["format"] == format;
  return n;
}
// The parameters are compared whole, so an event with a second parameter beside "Selection" would
// not be counted.
int rewarded_taps(const json& state, const std::string& reason) {
  int n = 0;
  for (const auto& e : state["analytics"])
    n += e["name"] == "RewardedAd" && e["parameters"] == json{{"Selection", reason}};
  return n;
}

// At 7.5 seconds the popup is still waiting for an answer. The event is already there while no ad
// has been shown, so it belongs to the tap and not to the reward.
TEST(ShippedWiring, TheCoinVideoAsksFirstAndReportsTheTap) {
  const json state = run("tests/e2e/locks.script.json", 7.5);
  EXPECT_TRUE(active(state, "/Canvas/CoinVideoPopup"));
  EXPECT_EQ(shown(state, "rewarded"), 0) << "nothing plays before the child chooses";
  EXPECT_EQ(rewarded_taps(state, "Get Coins"), 1);
}

// Plain char pointers, so a path is joined by wrapping its second part in std::string; two
// literals cannot be added.
constexpr const char* kPage2 = "/Canvas/Entries2/";
constexpr const char* kPage3 = "/Canvas/Entries3/";

TEST(ShippedWiring, EveryLockKindOpensItsCard) {
  const json state = run("tests/e2e/locks.script.json", 35.0);
  const json& settings = state["settings"];
  EXPECT_FALSE(active(state, "/Canvas/CoinVideoPopup")) << "closed with the reward";
  EXPECT_EQ(settings["Lock_ArmorUp"]["int"], 1) << "bought with the video's coins";
  EXPECT_EQ(settings["HighsSore"]["int"], 50);
  struct Lock {
    std::string card;
    const char* lock;
    bool kept;  // remembered for later visits
  };
  // The four rows pair each lock prefix, Video_ and Inter_, once with a lock that is remembered
  // and once with one that is not.
  for (const Lock& l : {Lock{kPage2 + std::string("RobotFace"), "Video_RobotFace", false},
                        Lock{kPage2 + std::string("WheelShow"), "Inter_WheelShow", true},
                        Lock{kPage3 + std::string("EatBiscuit"), "Inter_EatBiscuit", false},
                        Lock{kPage3 + std::string("DressUp"), "Video_DressUp", true}}) {
    SCOPED_TRACE(l.lock);
    EXPECT_FALSE(present(state, l.card + "/" + l.lock));
    EXPECT_TRUE(button_enabled(state, l.card));
    // Checks both directions: a remembered lock must have its key, and one opened for a single
    // visit must leave none behind.
    EXPECT_EQ(settings.contains(l.lock), l.kept);
    if (l.kept) {
      EXPECT_EQ(settings[l.lock]["int"], 1);
    }
  }
  // Three rewarded ads match the three taps counted below, and two interstitials the two Inter_
  // rows of the table.
  EXPECT_EQ(shown(state, "rewarded"), 3);
  EXPECT_EQ(shown(state, "interstitial"), 2);
  EXPECT_EQ(rewarded_taps(state, "Get Coins"), 1);
  EXPECT_EQ(rewarded_taps(state, "Unlock Boop"), 1);
  EXPECT_EQ(rewarded_taps(state, "Unlock Dress Up"), 1);
}

TEST(ShippedWiring, TheNextVisitLocksWhatWasOpenForOneVisitOnly) {
  const json state = run("tests/e2e/locks.script.json", 40.5);
  // Fatal, because the checks for absent locks below would also pass in a scene that has none of
  // these cards.
  ASSERT_EQ(state["scene"]["name"], "Selection");
  EXPECT_TRUE(active(state, "/Canvas/Entries3")) << "turned to the last page again";
  EXPECT_TRUE(present(state, kPage2 + std::string("RobotFace/Video_RobotFace")));
  EXPECT_TRUE(present(state, kPage3 + std::string("EatBiscuit/Inter_EatBiscuit")));
  EXPECT_FALSE(present(state, kPage2 + std::string("WheelShow/Inter_WheelShow")));
  EXPECT_FALSE(present(state, kPage3 + std::string("DressUp/Video_DressUp")));
  EXPECT_FALSE(present(state, "/Canvas/Entries/ArmorUp/Lock_ArmorUp"));
}

// `low_end` is the outcome expected of the configuration; the game itself is given only `config`.
struct Device {
  const char* config;
  bool low_end;
};

class ShippedDevices : public ::testing::TestWithParam<Device> {};

// config/low-end.json is a 2048 MB phone, under the start-up scene's threshold; the tests'
// configuration a 4096 MB one, which clears the switch.
TEST_P(ShippedDevices, RunTheLowEndPathOnlyOnASmallDevice) {
  const Device& d = GetParam();
  const json state = run("tests/e2e/low_end.script.json", 9.5, d.config);
  bool retention = false;
  for (const auto& e : state["analytics"]) retention |= e["name"] == "Self Retention";
  bool admob = false, ironsource = false;
  // AdMob has to start on both devices, ironSource only on the one that is not small. Entries
  // without a "call" are skipped through the default value.
  for (const auto& a : state["ads"]) {
    admob |= a["network"] == "admob" && a.value("call", "") == "initialize";
    ironsource |= a["network"] == "ironsource" && a.value("call", "") == "init";
  }
  EXPECT_TRUE(admob);
  EXPECT_EQ(ironsource, !d.low_end);
  EXPECT_EQ(retention, !d.low_end);
  const json& notes = state["notifications"];
  if (!d.low_end) {
    EXPECT_TRUE(notes.empty());
    return;
  }
  ASSERT_EQ(notes.size(), 3u) << "once, whatever the second focus loss";
  // Due time minus delay is the moment of scheduling, whatever the delay: one of 100 s set at 6 s
  // is due at 106 s. All three must come out within 0.05 s of 6 s.
  for (const auto& n : notes)
    EXPECT_NEAR(n["due"].get<double>() - n["delay"].get<double>(), 6.0, 0.05)
        << "scheduled on the first focus loss";
}

INSTANTIATE_TEST_SUITE_P(Configs, ShippedDevices,
                         ::testing::Values(Device{"config/low-end.json", true},
                                           Device{"config/test.json", false}),
                         [](const auto& info) {
                           return std::string(info.param.low_end ? "LowEnd" : "Other");
                         });

TEST(ShippedWiring, TheGrownUpsCornerLinksAndPromotionsOnAFreshInstallOffline) {
  // Holds only the configuration, since run() makes a directory of its own. It has to live until
  // run() returns, because the game is given a path inside it.
  test::TempDir dir("rw-wiring-offline");
  const auto config = dir.write("offline.json", R"({
    "network": "none", "pingTarget": "127.0.0.1", "memoryMb": 4096,
    "packageId": "com.tarnwick.robotworkshop", "parentalGate": false,
    "adNetworkProfile": ")" + std::string(RW_SOURCE_DIR) +
                                                    R"(/config/ads/test-mode.json"})");
  const json state = run("tests/e2e/grown_ups.script.json", 19.5, config.string());
  // Compared as a whole array, so order and number count too; the developer page is expected
  // twice, second and last.
  EXPECT_EQ(state["opened"],
            json({"https://play.google.com/store/apps/details?id=com.tarnwick.robotworkshop",
                  "https://play.google.com/store/apps/developer?id=Tarnwick+Games",
                  "https://tarnwick.example/privacy-policy",
                  "https://play.google.com/store/apps/developer?id=Tarnwick+Games"}));
  ASSERT_EQ(state["scene"]["name"], "Featured_Apps");
  EXPECT_TRUE(active(state, "/Canvas/SelfPromo"));
  EXPECT_TRUE(active(state, "/Canvas/SelfPromo/Fallback"));
  EXPECT_TRUE(active(state, "/Canvas/SelfPromo/Fallback/AdBadge"));
  EXPECT_FALSE(active(state, "/Canvas/GifPanel"));
}

}  // namespace
