// The grown-up's check in front of links: tapping the numbers from the smallest opens the link;
// a wrong number, the close button or the back key closes the check and opens nothing; the game
// under it takes no tap while it is up; a link that cannot open says so in a toast.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Links.h"
#include "engine/ui/ParentalGate.h"
#include "engine/ui/Toasts.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/EnvOverride.h"

namespace {

constexpr const char* kPrivacy = "https://127.0.0.1/privacy";

class Gate : public test::UiGame {
 protected:
  void SetUp() override {
    test::UiGame::SetUp();
    // With the gate on, open() puts up the check and the link waits for the answer.
    game.links().set_gated(true);
    gate = game.subsystem<engine::ParentalGate>();
    engine::Object& c = canvas();
    // The button stands for the game. It fills the screen and also listens to the back key, so a
    // tap or back press that gets past the check shows up in game_taps wherever it lands.
    under = &button("Play", c, {0, 0}, {1280, 720});
    under->set_back_key(true);
    under->add_listener([this] { ++game_taps; });
    game.step();
  }
  // The ASSERT leaves only this helper, not the calling test: a wrong path is reported as a
  // failure and the test goes on without that tap.
  void tap_object(const std::string& path) {
    engine::Object* o = game.world().find_path(path);
    ASSERT_NE(o, nullptr) << path;
    tap(*ui->locate(*o));
  }
  // The index is the button's place in the panel, not the number written on it; answer() gives the
  // indexes in the order to tap.
  void tap_number(int index) { tap_object("/ParentalGate/Panel/Number" + std::to_string(index)); }
  // The buttons' indexes from the smallest number to the largest.
  void press_back() {
    // Press and release get a step each, so the game handles them as two separate events.
    input->queue_key_down(engine::kKeyBack);
    game.step();
    input->queue_key_up(engine::kKeyBack);
    game.step();
  }

  engine::ParentalGate* gate = nullptr;
  engine::Button* under = nullptr;
  int game_taps = 0;
};

TEST_F(Gate, TheNumbersInOrderOpenTheLink) {
  // open() already returns true here, although the link is still waiting behind the check.
  ASSERT_TRUE(game.links().open(kPrivacy));
  game.step();
  ASSERT_TRUE(gate->showing());
  const std::vector<int> order = gate->answer();
  // All but the last number are tapped in the loop, so that after each one the link can be seen to
  // be still closed.
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    tap_number(order[i]);
    EXPECT_TRUE(game.links().opened().empty()) << "after " << i + 1 << " numbers";
  }
  tap_number(order.back());
  EXPECT_EQ(game.links().opened(), std::vector<std::string>{kPrivacy});
  EXPECT_FALSE(gate->showing());
  EXPECT_EQ(game_taps, 0);
  game.step();
  EXPECT_EQ(game.world().find_path("/ParentalGate"), nullptr);
}

TEST_F(Gate, NumbersAreTwoDigitsAndDifferent) {
  // Each round opens the link again over the check that is still up, which draws a fresh set of
  // numbers to test.
  for (int round = 0; round < 20; ++round) {
    game.links().open(kPrivacy);
    std::vector<int> n = gate->numbers();
    ASSERT_EQ(n.size(), 5u);
    for (int v : n) EXPECT_TRUE(v >= 10 && v <= 99) << v;
    // Sorting brings equal numbers next to each other, which is all adjacent_find can spot.
    std::sort(n.begin(), n.end());
    EXPECT_EQ(std::adjacent_find(n.begin(), n.end()), n.end());
  }
}

enum class Ending { WrongNumber, LargestFirst, CloseButton, BackKey };

// The fixture comes from Gate, so only the parameter part of gtest is added; TestWithParam would
// bring in a second Test base.
class GateFails : public Gate, public ::testing::WithParamInterface<Ending> {};

TEST_P(GateFails, ClosesAndOpensNothing) {
  ASSERT_TRUE(game.links().open(kPrivacy));
  game.step();
  const std::vector<int> order = gate->answer();
  switch (GetParam()) {
    case Ending::WrongNumber:
      tap_number(order[0]);
      // The first tap was right; this one skips order[1], so the check must also fail after a good
      // start.
      tap_number(order[2]);
      break;
    case Ending::LargestFirst:
      tap_number(order.back());
      break;
    case Ending::CloseButton:
      tap_object("/ParentalGate/Panel/Close");
      break;
    case Ending::BackKey:
      press_back();
      break;
  }
  EXPECT_FALSE(gate->showing());
  game.step();
  EXPECT_TRUE(game.links().opened().empty());
  EXPECT_EQ(game.world().find_path("/ParentalGate"), nullptr);
  EXPECT_EQ(game_taps, 0) << "the game under the check took a tap or the back key";
  // The game is reachable again, and a new link asks again with new numbers.
  tap({640, 360});
  EXPECT_EQ(game_taps, 1);
  game.links().open(kPrivacy);
  EXPECT_TRUE(gate->showing());
}

std::string ending_name(const ::testing::TestParamInfo<Ending>& info) {
  switch (info.param) {
    case Ending::WrongNumber:
      return "WrongNumber";
    case Ending::LargestFirst:
      return "LargestFirst";
    case Ending::CloseButton:
      return "CloseButton";
    case Ending::BackKey:
      // The last case leaves the switch for the return below it, so that every path through the
      // function returns a name.
      break;
  }
  return "BackKey";
}

INSTANTIATE_TEST_SUITE_P(Endings, GateFails,
                         ::testing::Values(Ending::WrongNumber, Ending::LargestFirst,
                                           Ending::CloseButton, Ending::BackKey),
                         ending_name);

TEST_F(Gate, HammeringOneNumberNeverPasses) {
  game.links().open(kPrivacy);
  game.step();
  const int smallest = gate->answer()[0];
  // Ten taps are twice the five numbers needed, so they would pass if repeats counted. The first
  // is right, and the other nine neither advance the check nor close it as wrong.
  for (int i = 0; i < 10; ++i) tap_number(smallest);
  EXPECT_TRUE(game.links().opened().empty());
  EXPECT_TRUE(gate->showing()) << "a number already tapped is done and takes no more taps";
}

TEST_F(Gate, TapsBesideThePopupReachNothing) {
  game.links().open(kPrivacy);
  game.step();
  // Both points lie near opposite corners, over the full-screen button, so a tap let through would
  // be counted. Missing the popup must not close it either.
  tap({40, 40});
  tap({1240, 700});
  EXPECT_EQ(game_taps, 0);
  EXPECT_TRUE(gate->showing());
}

TEST_F(Gate, ASecondLinkReplacesTheFirstWhichNeverOpens) {
  game.links().open(kPrivacy);
  game.links().open("https://127.0.0.1/more");
  game.step();
  // The answer is read after the second open(), because the numbers on screen belong to the latest
  // link.
  for (int i : gate->answer()) tap_number(i);
  EXPECT_EQ(game.links().opened(), std::vector<std::string>{"https://127.0.0.1/more"});
}

TEST_F(Gate, ALinkThatCannotOpenSaysSoInAToast) {
  // Without the gate, and with launching on, open() goes straight to starting a browser.
  game.links().set_gated(false);
  game.links().set_launch(true);
  {
    // With PATH pointing at a directory that does not exist, no browser can be found. The block
    // keeps the override to this one call.
    test::EnvOverride path("PATH", "/nonexistent-rw-bin");
    game.links().open(kPrivacy);
  }
  game.step();
  const auto& toasts = game.subsystem<engine::Toasts>()->shown();
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].text, engine::Links::kNoBrowser);
}

}  // namespace
