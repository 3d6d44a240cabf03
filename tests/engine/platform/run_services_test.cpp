// The platform services as a run configures them from the platform configuration and the data
// directory: remote configuration fetched then kept for an offline run, analytics uploaded from
// the configured address, notifications carried into the next run, and a reproducible dump.
#include <gtest/gtest.h>

#include <mutex>

#include "engine/platform/Analytics.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/RemoteConfig.h"
#include "tests/engine/platform/HttpWait.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestGame.h"

namespace {

// Starts whole game runs against a loopback server whose addresses are written into the platform
// configuration. Every run() uses the same configuration file and data directory, so a second run
// finds what the first one left behind. Requests make progress while the test steps the game,
// which is why the tests poll with step() until a condition holds. Event names arrive through a
// server handler and are read by the test, so both sides go through mutex_.
class RunServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.http().Get("/rc.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"adCounter": 3, "showAds": false})", "application/json");
    });
    server_.http().Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
      // The handler runs on a server thread while the test may be calling names().
      std::lock_guard lock(mutex_);
      const auto events = nlohmann::json::parse(req.body).at("events");
      for (const auto& e : events) names_.push_back(e.at("name"));
      res.set_content("{}", "application/json");
    });
    server_.start();
    config_ = dir_.write("platform.json", R"({"pingTarget": "127.0.0.1", "pingReplyMs": 20,
        "remoteConfig": ")" + server_.url("/rc.json") +
                                              R"(", "analyticsUrl": ")" + server_.url("/events") +
                                              R"(", "httpTimeoutMs": 2000})");
  }
  std::unique_ptr<test::TestGame> run() {
    return std::make_unique<test::TestGame>([this](app::RunOptions& o) {
      o.config = config_;
      o.data_dir = dir_ / "data";
    });
  }
  std::vector<std::string> names() {
    std::lock_guard lock(mutex_);
    // Returns a copy made while the lock is held; a reference would be read after its release.
    return names_;
  }

  test::TempDir dir_{"rw-services"};
  test::LoopbackServer server_;
  std::filesystem::path config_;
  std::mutex mutex_;
  std::vector<std::string> names_;
};

TEST_F(RunServicesTest, FetchedValuesAreKeptForTheNextOfflineRun) {
  {
    auto t = run();
    auto& rc = t->game().remote_config();
    // The fallback 1 differs from the served 3, so the two states cannot be confused.
    EXPECT_EQ(rc.get_int("adCounter", 1), 1);  // defaults until the answer is in
    const auto fetch = rc.fetching();          // what a routine would co_await
    EXPECT_FALSE(fetch->is_done());
    ASSERT_TRUE(engine::testing::poll_until([&] { t->step(); }, [&] { return fetch->is_done(); }));
    EXPECT_EQ(rc.source(), engine::RemoteConfig::Source::Fetched);
    EXPECT_EQ(rc.get_int("adCounter", 1), 3);
  }
  // The first run has ended with its block, so from here its data directory is the only source of
  // the values.
  server_.stop();
  auto t = run();
  auto& rc = t->game().remote_config();
  EXPECT_EQ(rc.source(), engine::RemoteConfig::Source::Cache);
  EXPECT_EQ(rc.get_int("adCounter", 1), 3);  // before the first frame
  EXPECT_FALSE(rc.get_bool("showAds", true));
  // Waits until the refused fetch has been reported. Only then does the last check show that the
  // failure left the kept 3 alone.
  ASSERT_TRUE(engine::testing::poll_until(
      [&] { t->step(); }, [&] { return t->log_contains("keeping the values in use"); }));
  EXPECT_EQ(rc.get_int("adCounter", 1), 3);
}

TEST_F(RunServicesTest, AnalyticsOfARunReachTheConfiguredAddress) {
  auto t = run();
  // The game holds analytics until the privacy acceptance; this run's parent has accepted.
  t->game().analytics().consent_given(0);
  t->game().analytics().log_event("NotificationSent", {{"count", "3"}}, 1);
  // An empty queue shows that the event has left the game; the names recorded by the server show
  // that it arrived.
  ASSERT_TRUE(engine::testing::poll_until([&] { t->step(); },
                                          [&] { return t->game().analytics().queued() == 0; }));
  EXPECT_EQ(names(), std::vector<std::string>{"NotificationSent"});
  const auto dumped = t->state().at("analytics");
  ASSERT_EQ(dumped.size(), 1u);
  EXPECT_FALSE(dumped[0].contains("time"));  // no wall clock in the dump
}

TEST_F(RunServicesTest, NotificationsAreDumpedWithRunTimeDueAndCarriedIntoTheNextRun) {
  {
    auto t = run();
    // Moves run time off zero, so the due time of 86400.5 proves that the delay counts from the
    // moment of scheduling.
    t->advance(0.5);
    t->game().notifications().initialize();
    t->game().notifications().schedule({"A day", "Come back", 86400, "icon_0", "icon_1", "d"});
    const auto n = t->state().at("notifications");
    ASSERT_EQ(n.size(), 1u);
    EXPECT_DOUBLE_EQ(n[0].at("due").get<double>(), 0.5 + 86400);
    EXPECT_FALSE(n[0].contains("restored"));
  }
  auto t = run();
  // Read before any step, so the notification was already loaded at startup.
  const auto n = t->state().at("notifications");
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].at("title"), "A day");
  EXPECT_EQ(n[0].at("restored"), true);
  // A due time in run time belongs to the run that scheduled it, so a restored entry carries the
  // "restored" mark instead.
  EXPECT_FALSE(n[0].contains("due"));
}

}  // namespace
