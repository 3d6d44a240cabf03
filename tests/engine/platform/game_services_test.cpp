// The services as a Game runs them: HTTP answers handed over at the start of a frame, a routine
// awaiting a request, and frames that stay fast while the network is slow.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Analytics.h"
#include "engine/time/Waits.h"
#include "tests/engine/platform/HttpWait.h"
#include "tests/support/LoopbackServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

struct Host : Component {
  std::string body;
  bool resumed = false;
};

class GameServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.log().set_stderr(false);
    game_.types().add<Host>("Host");
    server_.http().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(600ms);
      res.set_content("slow body", "text/plain");
    });
    server_.http().Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
      posted_ = req.body;
      res.set_content("{}", "application/json");
    });
    server_.start();
  }

  Game game_;
  test::LoopbackServer server_;
  std::string posted_;
};

Routine<> fetch_into(Host& h, std::string url) {
  auto request = co_await wait_for(h.game().http().get(url));
  h.body = request->response().body;
  h.resumed = true;
}

TEST_F(GameServicesTest, NoFrameWaitsForASlowRequestAndARoutineGetsItsAnswer) {
  auto& host = game_.world().create("H").add_component<Host>();
  host.start_routine(fetch_into(host, server_.url("/slow")));
  // 30 frames while the server sleeps: each is a frame's work, not a network wait.
  const auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < 30; ++i) game_.step();
  const auto took = std::chrono::steady_clock::now() - begin;
  EXPECT_LT(took, 100ms);
  EXPECT_FALSE(host.resumed);
  ASSERT_TRUE(testing::poll_until([&] { game_.step(); }, [&] { return host.resumed; }));
  EXPECT_EQ(host.body, "slow body");
}

TEST_F(GameServicesTest, FramesCarryAnalyticsToTheConfiguredAddress) {
  game_.analytics().set_upload(&game_.http(), server_.url("/events"));
  game_.analytics().log_event("RewardedAd", {{"MainMenu", "Get Coins"}}, 0.5);
  ASSERT_TRUE(
      testing::poll_until([&] { game_.step(); }, [&] { return game_.analytics().queued() == 0; }));
  const auto events = nlohmann::json::parse(posted_).at("events");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].at("name"), "RewardedAd");
  EXPECT_EQ(events[0].at("parameters"), (nlohmann::json{{"MainMenu", "Get Coins"}}));
  EXPECT_EQ(events[0].at("at"), 0.5);
  EXPECT_TRUE(events[0].at("time").is_number_integer());  // the server's wall clock
}

}  // namespace
}  // namespace engine
