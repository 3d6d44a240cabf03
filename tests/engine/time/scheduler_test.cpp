// Delayed and repeating named calls: the frame each one lands on (delays are exact in double
// seconds, within the one time tolerance), the order of calls due in the same frame, and
// cancelling among thousands of pending calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "tests/support/CaseName.h"

namespace {

struct Caller : engine::Component {
  std::vector<int64_t>* frames = nullptr;
  std::vector<std::string>* order = nullptr;
  std::string label;
  void Hit() {
    if (frames) frames->push_back(game().clock().frame());
    if (order) order->push_back(label);
  }
};

struct Scheduling : ::testing::Test {
  engine::Game game{engine::GameOptions{.headless = true}};
  void SetUp() override {
    game.log().set_stderr(false);
    game.types().add<Caller>("Caller").op("Hit", &Caller::Hit);
  }
  Caller& caller(std::vector<int64_t>* frames, std::vector<std::string>* order = nullptr,
                 std::string label = {}) {
    auto& c = game.world().create("C" + label).add_component<Caller>();
    c.frames = frames;
    c.order = order;
    c.label = std::move(label);
    return c;
  }
  void run_frames(int n) {
    for (int i = 0; i < n; ++i) game.step();
  }
};

struct DelayCase {
  double delay;
  int64_t frames_later;  // at 60 frames per second
};

class DelayLandsOnItsFrame : public Scheduling, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayLandsOnItsFrame, ExactlyDelayTimesSixtyFramesAfterTheFrameThatAsked) {
  std::vector<int64_t> frames;
  Caller& c = caller(&frames);
  run_frames(31);  // asked from inside a frame whose time is not a round number
  const int64_t asked = game.clock().frame();
  c.invoke("Hit", GetParam().delay);
  run_frames(200);
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.front() - asked, GetParam().frames_later);
}

INSTANTIATE_TEST_SUITE_P(Scheduling, DelayLandsOnItsFrame,
                         ::testing::Values(DelayCase{0.8, 48}, DelayCase{0.4, 24},
                                           DelayCase{0.1, 6}, DelayCase{1.3, 78}, DelayCase{0, 1},
                                           DelayCase{0.01, 1}, DelayCase{2.5, 150}),
                         [](const auto& info) {
                           return "Delay" + test::number_name(info.param.delay);
                         });

TEST_F(Scheduling, RepeatingCallsKeepTheirPeriodWithoutDrift) {
  std::vector<int64_t> frames;
  Caller& c = caller(&frames);
  c.invoke_repeating("Hit", 0.1, 0.3);
  run_frames(60 * 30 + 1);
  ASSERT_EQ(frames.size(), 100u);  // 0.1, 0.4, ... 29.8 s
  for (std::size_t i = 0; i < frames.size(); ++i)
    EXPECT_EQ(frames[i], static_cast<int64_t>(6 + 18 * i)) << "call " << i;
}

TEST_F(Scheduling, CallsDueInOneFrameRunInTheOrderTheyWereAsked) {
  std::vector<std::string> order;
  // Later due times asked first: a frame that reaches all of them still runs them as asked.
  caller(nullptr, &order, "a").invoke("Hit", 0.05);
  caller(nullptr, &order, "b").invoke("Hit", 0.02);
  caller(nullptr, &order, "c").invoke("Hit", 0.04);
  game.step(0.1);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
  caller(nullptr, &order, "d").invoke("Hit", 0.5);
  caller(nullptr, &order, "e").invoke("Hit", 0.2);
  game.step(0.3);
  game.step(0.3);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "e", "d"}));
}

TEST_F(Scheduling, CancellingAmongManyPendingCallsLeavesTheOthers) {
  std::vector<int64_t> frames;
  std::vector<Caller*> callers;
  for (int i = 0; i < 2000; ++i) {
    callers.push_back(&caller(&frames, nullptr, std::to_string(i)));
    callers.back()->invoke("Hit", 0.5 + (i % 7) * 0.1);
  }
  for (int i = 0; i < 2000; i += 2) callers[i]->cancel_invoke("Hit");
  EXPECT_FALSE(callers[0]->is_invoking("Hit"));
  EXPECT_TRUE(callers[1]->is_invoking());
  run_frames(120);
  EXPECT_EQ(frames.size(), 1000u);
  EXPECT_FALSE(callers[1]->is_invoking());
}

}  // namespace
