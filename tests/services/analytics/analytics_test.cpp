// The analytics event of a rewarded-video button tapped beside its own action, the empty
// analytics markers, and the log switch of the first scene with the build's own switch.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/config/AssignAdIds_Zel.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Http.h"
#include "engine/ui/Button.h"
#include "services/analytics/GAEvents.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestGame.h"

namespace {

// Runs small scenes in a headless game and checks what reaches the analytics queue, the log and a
// loopback upload server. The button tests create the ad manager before the scene loads and filter
// out the retention event that it sends by itself. The log tests compare line and byte counts
// before and after later output, so they do not depend on what the first scene wrote. The privacy
// test starts several games on one data directory, so that stored events and the acceptance carry
// over from launch to launch.
constexpr const char* kCoinButton = "tests/fixtures/services/coin_button.scene.json";

void add_ad_manager(test::TestGame& g) {
  g.game().world().create("AdManager").add_component<AssignAdIds_Zel>();
}

// The events other than the ad manager's own retention event at its creation.
nlohmann::ordered_json taps_events(test::TestGame& g) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  // A local copy, so the elements cannot go away while the loop reads them. Being const, it is not
  // given an entry by operator[] either: "analytics" has to be there.
  const nlohmann::ordered_json state = g.state();
  for (const auto& e : state["analytics"])
    if (e["name"] != "Self Retention") out.push_back(e);
  return out;
}

TEST(SendAnalyticsDetails, OneTapAtTheDefaultsIsOneRewardedAdEventAndTheButtonStillActs) {
  test::TestGame g;
  add_ad_manager(g);
  g.load(kCoinButton);
  g.step();
  g.tap("/Canvas/CoinVideoButton");

  const auto events = taps_events(g);
  // Stops the test here when the count is wrong, since the lines below index the first event.
  ASSERT_EQ(events.size(), 1u) << events.dump();
  EXPECT_EQ(events[0]["name"], "RewardedAd");
  EXPECT_EQ(events[0]["parameters"], nlohmann::ordered_json::parse(R"({"MainMenu": "Get Coins"})"));
  // The tap must run two listeners, the event and the scene's own, and the object going inactive
  // shows that the second was not displaced.
  EXPECT_FALSE(g.find("/VideoRequest")->active_self()) << "the scene's own action ran";
}

TEST(SendAnalyticsDetails, WithoutTheAdManagerOrAButtonNothingIsSentAndTheTapStillActs) {
  test::TestGame g;
  g.load(kCoinButton);
  g.step();
  g.tap("/Canvas/CoinVideoButton");
  // The unfiltered list is checked: with no ad manager there is not even a retention event.
  EXPECT_TRUE(g.state()["analytics"].empty());
  EXPECT_FALSE(g.find("/VideoRequest")->active_self());
  EXPECT_TRUE(g.log_contains("SendAnalyticsDetails: no AssignAdIds_Zel, so no RewardedAd event"));
  EXPECT_TRUE(g.log_contains("SendAnalyticsDetails: '/NoButton' has no Button"));
}

TEST(GAEvents, EachEnableAddsOneListenerThatSendsNothing) {
  test::TestGame g;
  add_ad_manager(g);
  g.load(kCoinButton);
  g.step();
  auto& button = *g.find("/Canvas/CoinVideoButton")->get_component<engine::Button>();
  auto& marker = *g.find("/Canvas/CoinVideoButton")->get_component<GAEvents>();
  const std::size_t first = button.listener_count();  // GAEvents' and SendAnalyticsDetails'
  // Disabling takes no listener away, so two rounds of off and on end two above the start: from 2
  // listeners to 4.
  for (int i = 0; i < 2; ++i) {
    marker.set_enabled(false);
    marker.set_enabled(true);
  }
  EXPECT_EQ(button.listener_count(), first + 2);
  EXPECT_EQ(marker.OpenString, "Opens");
  // The click runs the marker's listeners together with the one of SendAnalyticsDetails, so any
  // event sent by a marker would raise the count above one.
  button.click();
  EXPECT_EQ(taps_events(g).size(), 1u) << "only the rewarded-video event";
}

std::size_t bytes_in(const std::filesystem::path& p) {
  // The error_code overload does not throw on a missing file. The error becomes 0, so a log that
  // was never created counts as empty.
  std::error_code ec;
  const auto n = std::filesystem::file_size(p, ec);
  return ec ? 0 : n;
}

// One start of the game: the first scene with its log switch, the configuration to run with, and
// whether lines written afterwards are expected to arrive.
struct LogCase {
  const char* name;
  const char* scene;
  const char* config;  // empty: config/test.json
  bool logs;
};

class DisableLogsTest : public ::testing::TestWithParam<LogCase> {};

TEST_P(DisableLogsTest, TheFirstScenesSwitchHoldsForEveryLaterLine) {
  const LogCase& c = GetParam();
  test::TestGame g([&](app::RunOptions& o) {
    // Tests the first character, so an empty string leaves the default configuration of the test
    // game in place.
    if (*c.config) o.config = c.config;
  });
  g.load(c.scene);
  g.step();
  // Counted after the first scene has run its first frame, because only later lines are under
  // test; what was written up to here may differ between the cases.
  const std::size_t lines = g.game().log().lines().size();
  const std::size_t bytes = bytes_in(g.data_dir() / "log.txt");
  // Later scenes and the promotion feeds write through the same log.
  g.load("tests/fixtures/services/popups.scene.json");
  g.step();
  g.game().log().info("SelfCrossPromo: descriptor read");
  EXPECT_EQ(g.game().log().lines().size() > lines, c.logs);
  // The file is measured while the game still runs, so in the case that logs, the new lines must
  // already have been written out and not be waiting for the shutdown.
  EXPECT_EQ(bytes_in(g.data_dir() / "log.txt") > bytes, c.logs);
}

// The third case pairs the loud scene with the quiet configuration and expects silence: the
// scene's switch cannot turn on what the build has turned off. The case names become test names,
// so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Analytics, DisableLogsTest,
    ::testing::Values(
        LogCase{"ShowLogsOff", "tests/fixtures/services/quiet_start.scene.json", "", false},
        LogCase{"ShowLogsOn", "tests/fixtures/services/loud_start.scene.json", "", true},
        LogCase{"ReleaseBuildStaysQuiet", "tests/fixtures/services/loud_start.scene.json",
                "tests/fixtures/services/quiet.config.json", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Analytics wait for the parent's acceptance of the privacy policy: the retention event of every
// launch before it is kept (in the durable queue, so a restart loses nothing) and none is sent;
// the acceptance lets all of them go, and later launches send at once.
TEST(PrivacyHold, NoEventIsSentBeforeTheAcceptanceAndNoneIsLostAcrossARestart) {
  // The server handles requests on its own threads, so `received` is shared with the test thread
  // and needs the lock on both sides.
  std::mutex mutex;
  std::vector<std::string> received;
  test::LoopbackServer server;
  server.http().Post("/events", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    const nlohmann::json body = nlohmann::json::parse(req.body);
    // Keeps the event's name and the first character of its AssignAdIds value, giving entries such
    // as "Self Retention 0".
    for (const auto& e : body.at("events"))
      received.push_back(e.at("name").get<std::string>() + " " +
                         e.at("parameters").at("AssignAdIds").get<std::string>().substr(0, 1));
    res.set_content("{}", "application/json");
  });
  server.start();
  // Returns a copy made under the lock, so the caller can compare it while the server goes on
  // receiving.
  const auto sent = [&] {
    std::lock_guard lock(mutex);
    return received;
  };
  test::TempDir dir("rw-privacy-hold");
  // One call is one launch. The game is destroyed when the lambda returns, and the next call opens
  // the same data directory, which is how the queue and the acceptance survive the restart.
  const auto launch = [&](const std::function<void(test::TestGame&)>& play) {
    test::TestGame g([&](app::RunOptions& o) { o.data_dir = dir / "data"; });
    g.game().analytics().set_upload(&g.game().http(), server.url("/events"));
    g.load("Startup");
    // Four seconds pass before the launch's own steps, which is why an event let go by a later tap
    // carries a release time of at least 4.0.
    g.advance(4);
    play(g);
  };

  for (int run = 0; run < 2; ++run)
    launch([&](test::TestGame& g) {
      const auto events = g.state()["analytics"];
      // The state lists only the event of this launch, while the queue also holds the stored ones:
      // 1 after the first launch and 2 after the second.
      ASSERT_EQ(events.size(), 1u) << events.dump();
      EXPECT_EQ(events[0]["name"], "Self Retention");
      EXPECT_EQ(events[0]["at"], 0);
      EXPECT_TRUE(events[0]["released"].is_null()) << "held until the acceptance";
      EXPECT_EQ(g.game().analytics().queued(), run + 1) << "kept, the earlier launch's too";
    });
  EXPECT_TRUE(sent().empty());

  launch([&](test::TestGame& g) {
    g.tap("/Canvas/PrivacyPopup/Panel/AcceptButton");
    const auto events = g.state()["analytics"];
    ASSERT_EQ(events.size(), 1u);
    EXPECT_GE(events[0]["released"].get<double>(), 4.0) << "let go at the acceptance";
    // The upload is real HTTP on loopback: frames until its answer is in (or 10 s of wall time).
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The answer arrives in wall time but is taken up by game frames, so the loop steps the game
    // and sleeps briefly in between. The deadline turns a lost answer into a failed check instead
    // of an endless loop.
    while (g.game().analytics().queued() > 0 && std::chrono::steady_clock::now() < give_up) {
      g.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(g.game().analytics().queued(), 0);
  });
  // Two events held from the earlier launches and one from this one, with none sent twice.
  EXPECT_EQ(sent(),
            (std::vector<std::string>{"Self Retention 0", "Self Retention 0", "Self Retention 0"}));

  // The acceptance was stored by the launch before, so the event is released at time 0 and no tap
  // is needed.
  launch([&](test::TestGame& g) {
    EXPECT_EQ(g.state()["analytics"][0]["released"], 0) << "accepted before: sent as it comes";
  });
}

}  // namespace
