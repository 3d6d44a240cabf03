// The connectivity check (reply-time limit, busy drop, a budget counted in game frame time) and
// the device check's API level and scenario tables.
#include <gtest/gtest.h>

#include <optional>

#include "ads/connectivity/APICheck.h"
#include "ads/connectivity/CheckInternetConnectivity_Zel.h"
#include "engine/platform/Device.h"
#include "engine/platform/Network.h"
#include "tests/support/TestGame.h"

namespace {

// One game with one connectivity checker, plus a record of what it answered. The callback captures
// this object's address, so a Checker must stay where it is until its game is gone.
struct Checker {
  Checker() {
    engine::Object& o = t.game().world().create("Checker");
    check = &o.add_component<CheckInternetConnectivity_Zel>();
  }
  // The destructor body runs before the member t is destroyed, and with it the world that holds
  // the component. The static pointer outlives both, so it is cleared here; otherwise the next
  // Checker could meet the address of a dead component.
  ~Checker() { CheckInternetConnectivity_Zel::_instance = nullptr; }
  // Asks once; the answer lands in `verdict`.
  void ask() {
    // Answers are counted as well as stored, so a test can tell a dropped request from one that
    // was answered with the same verdict again.
    check->CheckInternetConnection([this](bool ok, std::shared_ptr<engine::Ping> p) {
      ++answers;
      verdict = ok;
      // -2 marks an answer that came without a ping object and cannot be mistaken for a measured
      // time.
      reply = p ? p->time() : -2;
    });
  }
  test::TestGame t;
  CheckInternetConnectivity_Zel* check = nullptr;
  int answers = 0;
  // Empty until the first answer, so that no answer yet differs from an answer of false. Read it
  // after checking the count.
  std::optional<bool> verdict;
  int reply = 0;
};

// The limit lies between 119 and 120 ms. A reply over the limit still arrives with its ping, so
// the measured time is checked for the refused cases too.
TEST(Connectivity, AReplyOf119MsIsReachableAnd120MsIsNot) {
  for (int ms : {20, 119, 120, 500}) {
    Checker c;
    c.t.game().network().configure(engine::NetworkKind::Wifi, ms);
    c.ask();
    // One second is enough for the slowest reply here, 500 ms, and well short of the budget
    // running out.
    c.t.advance(1.0);
    ASSERT_EQ(c.answers, 1) << ms;
    EXPECT_EQ(*c.verdict, ms <= 119) << ms;
    EXPECT_EQ(c.reply, ms);
  }
}

TEST(Connectivity, ASecondRequestWhileBusyIsDroppedALaterOneRuns) {
  Checker c;
  c.ask();
  // The second request is neither queued nor answered: after half a second there is one answer,
  // not two.
  c.ask();
  c.t.advance(0.5);
  EXPECT_EQ(c.answers, 1);
  // The first answer has ended the busy state, so this request runs and brings the count to 2.
  c.ask();
  c.t.advance(0.5);
  EXPECT_EQ(c.answers, 2);
}

TEST(Connectivity, TheBudgetGrowsByFrameTimeAndStandsStillWhilePaused) {
  Checker c;
  // 1000000 ms is 1000 s, so the verdict in this test can come from the budget alone.
  c.t.game().network().configure(engine::NetworkKind::Wifi, 1000000);  // no answer within the test
  c.ask();
  c.t.advance(2.5);
  EXPECT_EQ(c.answers, 0) << "a budget of 1.0 lasts about 3 s at 60 frames a second";
  // Brings the total to 3.5 s, past the roughly 3 s that the budget lasts, and the check gives up
  // with false.
  c.t.advance(1.0);
  EXPECT_EQ(c.answers, 1);
  EXPECT_FALSE(*c.verdict);

  // With a time scale of 0 the frames add no game time, so the budget stays put through 10 s, more
  // than three times its usual length.
  c.t.game().clock().set_time_scale(0);
  c.ask();
  c.t.advance(10.0);
  EXPECT_EQ(c.answers, 1) << "paused: the check waits";
  c.t.game().clock().set_time_scale(1);
  c.t.advance(3.5);
  EXPECT_EQ(c.answers, 2);
}

// Spaces around the number are accepted. A text without a dash, without digits or with a letter
// among the digits falls back to 29 and logs an error.
TEST(ApiCheck, TheLevelComesFromTheTextAfterTheFirstDash) {
  struct Case {
    const char* os;
    int level;
  };
  for (const Case& c :
       {Case{"Android OS 8.1.0 / API-27 (OPM1)", 27}, Case{"Android OS 12 / API-31 (SP1A)", 31},
        Case{"API- 26 ", 26}, Case{"Linux 6.1", 29}, Case{"API-abc", 29}, Case{"API-2x7", 29}}) {
    test::TestGame t;
    engine::DeviceInfo info = t.game().device().info();
    info.os = c.os;
    t.game().device().set_info(info);
    auto& check = t.game().world().create("Check").add_component<APICheck>();
    EXPECT_EQ(check.GetSDKLevel(), c.level) << c.os;
    // No readable case has level 29, so in this table 29 stands for the fallback, and the log line
    // must appear in exactly those cases.
    EXPECT_EQ(t.log_contains("Could not find SDK Level with error : "), c.level == 29) << c.os;
  }
}

TEST(ApiCheck, TheScenarioTable) {
  // {scenario, level 27 + match, level 27 alone, level 26 + match, level 26 alone, match alone}
  struct Case {
    int scenario;
    bool l27m, l27, l26m, l26, m;
  };
  // Scenarios 4 and 5 need the name match at whatever level is tried here; 10 and 12 need it too
  // but fail at level 30. 11 ignores the match at 26 and 27. 0, 9 and 13 give false throughout.
  const Case cases[] = {
      {1, true, false, false, false, false},  {8, true, false, false, false, false},
      {2, true, true, false, false, false},   {7, true, true, false, false, false},
      {4, true, false, true, false, true},    {5, true, false, true, false, true},
      {9, false, false, false, false, false}, {10, true, false, true, false, false},
      {12, true, false, true, false, false},  {11, true, true, true, true, false},
      {0, false, false, false, false, false}, {13, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    EXPECT_EQ(APICheck::scenario_result(c.scenario, 27, true), c.l27m);
    EXPECT_EQ(APICheck::scenario_result(c.scenario, 27, false), c.l27);
    EXPECT_EQ(APICheck::scenario_result(c.scenario, 26, true), c.l26m);
    EXPECT_EQ(APICheck::scenario_result(c.scenario, 26, false), c.l26);
    // The last column is tried at level 30, outside the two levels that the other columns use, so
    // it shows whether the match is enough by itself.
    EXPECT_EQ(APICheck::scenario_result(c.scenario, 30, true), c.m);
  }
}

TEST(ApiCheck, DeviceNamesMatchCaseInsensitivelyAsPartOfTheModel) {
  test::TestGame t;
  engine::DeviceInfo info = t.game().device().info();
  info.model = "Vivo Y81 Pro";
  // Level 27 makes scenario 1 depend on the name alone: by the table above it is true with a match
  // and false without.
  info.os = "Android / API-27";
  t.game().device().set_info(info);
  auto& check = t.game().world().create("Check").add_component<APICheck>();
  EXPECT_FALSE(check.CheckChinaMobile(1)) << "no names: no match";
  // The second name matches the start of the model once case is ignored; the first matches
  // nothing, so the search must go on past a miss.
  check.DeviceNames = {"oppo", "VIVO y8"};
  EXPECT_TRUE(check.CheckChinaMobile(1));
  EXPECT_TRUE(APICheck::IsChinaMobile);
  // Scenario 9 is false even at level 27 with a match. The static flag follows this latest answer
  // and does not keep the earlier true.
  EXPECT_FALSE(check.CheckChinaMobile(9));
  EXPECT_FALSE(APICheck::IsChinaMobile);
}

}  // namespace
