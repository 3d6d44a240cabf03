// Network state and ping: the configured answers, and a real echo to 127.0.0.1 that never holds
// up the caller.
#include "engine/platform/Network.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/Log.h"
#include "engine/time/Clock.h"
#include "tests/engine/platform/HttpWait.h"

namespace engine {
namespace {

TEST(NetworkTest, TheConfiguredKindWins) {
  Clock clock;
  Network n(clock);
  for (auto kind : {NetworkKind::Wifi, NetworkKind::Cellular, NetworkKind::None}) {
    n.configure(kind, std::nullopt);
    EXPECT_EQ(n.kind(), kind);
    EXPECT_EQ(n.has_connection(), kind != NetworkKind::None);
  }
}

TEST(NetworkTest, AConfiguredReplyArrivesAfterThatMuchRealTime) {
  Clock clock;
  Network n(clock);
  n.configure(std::nullopt, 120);
  auto ping = n.ping("127.0.0.1");
  for (int frame = 0; frame < 7; ++frame) {  // 116.7 ms
    clock.advance_headless();
    n.update();
  }
  EXPECT_FALSE(ping->is_done());
  EXPECT_EQ(ping->time(), -1);
  clock.advance_headless();  // 133.3 ms
  n.update();
  EXPECT_TRUE(ping->is_done());
  EXPECT_EQ(ping->time(), 120);
}

TEST(NetworkTest, ARealEchoToLoopbackAnswersWithoutBlockingTheCaller) {
  Clock clock;
  Log log;
  log.set_stderr(false);
  Network n(clock);
  n.set_log(log);
  const auto begin = std::chrono::steady_clock::now();
  auto first = n.ping("127.0.0.1");
  auto second = n.ping("127.0.0.1");
  n.update();
  EXPECT_LT(std::chrono::steady_clock::now() - begin,
            std::chrono::milliseconds(200));  // not the echo timeout
  ASSERT_TRUE(testing::poll_until([&] { n.update(); },
                                  [&] { return first->is_done() && second->is_done(); }));
  if (!log.lines().empty()) {
    // This machine allows no echo socket: both pings end without a reply, said once.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("ping: no echo can be sent"), std::string::npos);
    EXPECT_EQ(first->time(), -1);
    // Only the machine's settings can allow an echo socket; the fall-back is checked above.
    GTEST_SKIP() << "no real echo on this machine: " << log.lines()[0];
  }
  EXPECT_GE(first->time(), 0);
  EXPECT_LT(first->time(), Network::kEchoTimeoutMs);
  EXPECT_GE(second->time(), 0);
}

}  // namespace
}  // namespace engine
