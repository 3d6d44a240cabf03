// The runner's rules on a rig built in code: what coins and hurdles do to the coin total and
// the lives, the run's end, the finger held through it, pause and resume, the section timer,
// the hurdle pick, and what a scene missing a piece reports.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "tests/games/runner/RunnerRig.h"

namespace runnertest {
namespace {

// The coin total before and after a single hurdle.
struct CostCase {
  int before, after;
};

class HurdleCost : public ::testing::TestWithParam<CostCase> {};

// The cost applies only from six coins up: 5 stays 5, while 6 becomes 2 and 9 becomes 5. The cases
// 5 and 6 pin both sides of the limit. The stored total, the robot's own count and the text must
// agree after the contact.
TEST_P(HurdleCost, CostsFourCoinsFromSixUp) {
  test::TestGame t;
  RunnerRig rig(t, {.coins = GetParam().before});
  EXPECT_EQ(rig.score->text(), std::to_string(GetParam().before));
  rig.touch(rig.hurdle());
  EXPECT_EQ(rig.stored(), GetParam().after);
  EXPECT_EQ(rig.robot_input->ScoreCount, GetParam().after);
  EXPECT_EQ(rig.score->text(), std::to_string(GetParam().after));
  EXPECT_EQ(rig.robot_input->LifeCount, 1);
  EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
}

INSTANTIATE_TEST_SUITE_P(Table, HurdleCost,
                         ::testing::Values(CostCase{5, 5}, CostCase{6, 2}, CostCase{9, 5}),
                         [](const auto& info) {
                           return "From" + std::to_string(info.param.before);
                         });

// The total is a 32-bit integer, so the cases sit at its upper end: a coin at one below the top
// reaches it, another coin leaves it there, and a hurdle still takes its four.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct EdgeCase {
  const char* name;
  int32_t before;
  bool coin;  // a coin, or else a hurdle
  int32_t after;
};

class BalanceEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(BalanceEdge, NeverWrapsAround) {
  const EdgeCase& c = GetParam();
  test::TestGame t;
  RunnerRig rig(t, {.coins = c.before});
  // One contact for each case, on a fresh rig, so the result depends only on the starting total.
  rig.touch(c.coin ? rig.coin() : rig.hurdle());
  EXPECT_EQ(rig.stored(), c.after);
  EXPECT_EQ(rig.robot_input->ScoreCount, c.after);
  EXPECT_EQ(rig.score->text(), std::to_string(c.after));
  EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
}

INSTANTIATE_TEST_SUITE_P(Table, BalanceEdge,
                         ::testing::Values(EdgeCase{"CoinToTheTop", kMax - 1, true, kMax},
                                           EdgeCase{"CoinAtTheTop", kMax, true, kMax},
                                           EdgeCase{"HurdleAtTheTop", kMax, false, kMax - 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// The total does not live in the text: 500 and three coins make 503, and the hurdle leaves 499,
// with nothing to show it on.
TEST(Runner, ASceneWithoutTheScoreTextKeepsCountingFromTheStoredCoins) {
  test::TestGame t;
  RunnerRig rig(t, {.coins = 500, .score_text = false});
  for (int i = 0; i < 3; ++i) rig.touch(rig.coin());
  EXPECT_EQ(rig.stored(), 503);
  rig.touch(rig.hurdle());
  EXPECT_EQ(rig.stored(), 499);
  ASSERT_EQ(rig.errors.size(), 1u) << "the missing text is said once, not at every coin";
  EXPECT_NE(rig.errors[0].find("Scoretext"), std::string::npos) << rig.errors[0];
}

TEST(Runner, ACoinAddsOneAndIsStoredAtOnce) {
  test::TestGame t;
  RunnerRig rig(t, {.coins = 41});
  // Placed at a known spot, so that the move of the coin effect to x = 3 can be checked.
  engine::Object& c = rig.coin({3, 2, 0});
  rig.touch(c);
  EXPECT_EQ(rig.stored(), 42) << "stored in the same contact, before any frame";
  EXPECT_EQ(rig.score->text(), "42");
  EXPECT_FALSE(c.active_self());
  EXPECT_EQ(rig.coin_star->object().position().x, 3);
  EXPECT_TRUE(rig.coin_star->is_playing());
  // A second coin shows that counting goes on from the new total, not from the one read at start.
  rig.touch(rig.coin());
  EXPECT_EQ(rig.stored(), 43);
}

TEST(Runner, TheFifthHurdleEndsTheRunInTheSameContactAndLaterOnesStillCost) {
  test::TestGame t;
  RunnerRig rig(t, {.coins = 30});
  // Set by hand in place of a real touch; the robot's next frame then lights the flame, which the
  // end of the run must put out.
  rig.touch_area->isrun = true;
  t.step();
  ASSERT_TRUE(rig.fire->active_self());
  // A section the test holds by reference, so that the loss of its Translate can be checked after
  // the end.
  engine::Object& section = t.game().world().clone(*rig.run->container, rig.track);
  t.step();
  // Four hits leave the run going with one icon still shown, so whatever changes next is the work
  // of the fifth.
  for (int i = 0; i < 4; ++i) rig.touch(rig.hurdle());
  EXPECT_TRUE(rig.run->IsContainer);
  EXPECT_TRUE(rig.lives[4]->active_self());

  engine::Object& fifth = rig.hurdle();
  rig.touch(fifth);
  EXPECT_FALSE(rig.lives[4]->active_self()) << "the fifth icon goes in the same contact";
  EXPECT_EQ(rig.robot_input->LifeCount, 5);
  EXPECT_FALSE(rig.run->IsContainer);
  EXPECT_TRUE(rig.over->active_self());
  EXPECT_FALSE(rig.hint->active_self());
  EXPECT_FALSE(rig.fire->active_self());
  EXPECT_FALSE(fifth.get_component<engine::BoxCollider2D>()->enabled());
  EXPECT_FALSE(fifth.child(0)->child(0)->active_self());
  EXPECT_FALSE(fifth.child(1)->child(0)->active_self());
  EXPECT_EQ(rig.stored(), 10) << "five costly hurdles, from 30";
  // The removed components are looked for a frame later, while everything checked above must
  // already hold within the contact itself.
  t.step();
  EXPECT_EQ(section.get_component<Translate>(), nullptr) << "the track stops";
  EXPECT_EQ(rig.ads_holder->get_component<Play2>(), nullptr) << "no more ad breaks";

  // Stopped first, so that only the sixth hurdle can have set it playing again. That hurdle takes
  // the total from 10 to 6 but leaves LifeCount at 5.
  rig.hit_stars->stop();
  rig.touch(rig.hurdle());
  EXPECT_EQ(rig.robot_input->LifeCount, 5);
  EXPECT_TRUE(rig.hit_stars->is_playing()) << "the effects still play";
  EXPECT_EQ(rig.stored(), 6) << "and the hurdle still costs";
  EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
}

TEST(Runner, AFingerHeldThroughTheEndPushesNoMoreAndItsLiftChangesNothing) {
  test::TestGame t;
  RunnerRig rig(t);
  // The rig switches gravity off. Here it is needed, both to slow the climb once the pushing stops
  // and to bring the robot down.
  rig.body->gravity_scale = 1;
  t.down("/TouchArea");
  EXPECT_TRUE(rig.touch_area->isrun);
  t.step(10);
  EXPECT_GT(rig.robot->position().y, 0.05f) << "held: the robot climbs";
  // The finger stays down while the contacts are delivered, so the run ends in the middle of a
  // hold.
  for (int i = 0; i < 5; ++i) rig.touch(rig.hurdle());
  ASSERT_FALSE(rig.run->IsContainer);
  // Pushed, the velocity would start from 0 every frame; left alone, gravity slows the climb.
  t.step(5);  // the push given in the last frame of the run still acts in the next step
  // The first sample is taken once that leftover push is spent. Each of the six samples after it,
  // five frames apart, must be lower than the one before; a push still being given would break the
  // fall.
  float last = rig.body->velocity().y;
  for (int i = 0; i < 6; ++i) {
    t.step(5);
    EXPECT_LT(rig.body->velocity().y, last) << "frame " << i * 5;
    last = rig.body->velocity().y;
  }
  t.step(60);
  EXPECT_LT(rig.body->velocity().y, 0) << "and the robot falls";
  EXPECT_FALSE(rig.fire->active_self());
  t.up();
  EXPECT_TRUE(rig.touch_area->isrun) << "a lift after the end changes nothing";
}

TEST(Runner, TheHintGoesOnceTheChildHasFlownAndLetGo) {
  test::TestGame t;
  RunnerRig rig(t);
  // Half a second without a touch, to show that time alone does not hide the hint.
  t.step(30);
  EXPECT_TRUE(rig.hint->active_self()) << "no flight yet";
  t.down("/TouchArea");
  t.step(10);
  EXPECT_TRUE(rig.hint->active_self()) << "still flying";
  t.up();
  t.step();
  EXPECT_FALSE(rig.hint->active_self());
  // Shown again by hand, so that a second hiding after the next lift would be noticed.
  rig.hint->set_active(true);
  t.down("/TouchArea");
  t.up();
  t.step();
  EXPECT_TRUE(rig.hint->active_self()) << "it goes once, not at every lift";
}

TEST(Runner, PauseHidesThePanelAndResumeLeavesItHidden) {
  test::TestGame t;
  RunnerRig rig(t);
  // No frame runs between either call and its checks, so each handler must do all of its work at
  // once, even with the clock stopped.
  rig.run->OnclickPause();
  EXPECT_FALSE(rig.hint->active_self());
  EXPECT_TRUE(rig.pause->active_self());
  EXPECT_FALSE(rig.touch_box->enabled());
  EXPECT_EQ(t.game().clock().time_scale(), 0);
  rig.run->OnclicRun();
  EXPECT_FALSE(rig.hint->active_self());
  EXPECT_FALSE(rig.pause->active_self());
  EXPECT_TRUE(rig.touch_box->enabled());
  EXPECT_EQ(t.game().clock().time_scale(), 1);
}

TEST(Runner, TheFirstSectionComesAtStartTheNextAfterTimeload) {
  test::TestGame t;
  RunnerRig rig(t);
  // The rig's own first frame has already spawned this one.
  ASSERT_EQ(rig.sections(), 1);
  engine::Object* first = rig.track->child(0);
  EXPECT_EQ(first->position().x, RunMain_Controller::kSpawnX);
  EXPECT_EQ(first->tag(), "container");
  // With timeload at 2 s, 1.9 s is just short of the next spawn and 0.15 s more is just past it.
  t.advance(1.9);
  EXPECT_EQ(rig.sections(), 1);
  t.advance(0.15);
  EXPECT_EQ(rig.sections(), 2);
  // Paused, the timer stands still; after the run it goes on but spawns nothing.
  rig.run->OnclickPause();
  t.advance(5);
  EXPECT_EQ(rig.sections(), 2);
  rig.run->OnclicRun();
  // The flag stops the spawning, not the timer: the repeating call stays scheduled and finds
  // nothing to do.
  rig.run->IsContainer = false;
  t.advance(5);
  EXPECT_EQ(rig.sections(), 2);
  EXPECT_TRUE(rig.run->is_invoking("CreateContainer"));
}

// The sections' x positions, right to left.
std::vector<float> section_xs(RunnerRig& rig) {
  std::vector<float> xs;
  for (engine::Object* c : rig.track->children())
    if (c->name() == "Section(Clone)") xs.push_back(c->position().x);
  // Sorting through reverse iterators puts the largest x first, so neighbours in the list are
  // neighbours on the track.
  std::sort(xs.rbegin(), xs.rend());
  return xs;
}

// The track stands still during a break, so the timer has to stand still too. Were it to run on
// through a 2 s break, the next section would come 12 units too close, which is the whole gap.
TEST(Runner, AnAdBreakHoldsTheSectionTimerWithTheTrack) {
  test::TestGame t;
  RunnerRig rig(t);
  // Two breaks (35 s and 70 s, 2 s each); the sections alive at 75 s all came after the first.
  t.advance(75);
  ASSERT_FALSE(rig.breaks->in_break());
  const std::vector<float> xs = section_xs(rig);
  ASSERT_GE(xs.size(), 5u);
  // 6 units a second for 2 s gives 12 between neighbours, including the pair with a break between
  // them.
  const float gap = 6 * rig.run->timeload;  // the rig's sections move 6 units a second
  for (std::size_t i = 1; i < xs.size(); ++i)
    EXPECT_NEAR(xs[i - 1] - xs[i], gap, 0.01) << "between sections " << i - 1 << " and " << i;

  // In the third break (105 s to 107 s) nothing new comes.
  t.advance(30.5);
  // 75 + 30.5 is 105.5 s, inside the break; the 1.4 s that follow end at 106.9 s, still inside it.
  ASSERT_TRUE(rig.breaks->in_break());
  // A copy of the list, compared by pointer: sections may leave the track during the wait, but one
  // that was not there before fails the test.
  const std::vector<engine::Object*> before = rig.track->children();
  t.advance(1.4);
  for (engine::Object* c : rig.track->children())
    EXPECT_NE(std::find(before.begin(), before.end(), c), before.end()) << "a section came";
  EXPECT_TRUE(rig.errors.empty()) << rig.errors.front();
}

TEST(Runner, AOneEntryHurdleListAlwaysShowsThatEntry) {
  test::TestGame t;
  // Repeated, so that a pick that goes wrong only now and then has more chances to show. The entry
  // starts hidden, so seeing it active proves that it was picked.
  for (int run = 0; run < 5; ++run) {
    engine::Object& section = t.game().world().create("Section");
    engine::Object& only = t.game().world().create("Only", &section);
    only.set_active(false);
    section.add_component<Hurdle_Create>().Hurdle = {&only};
    t.step();
    EXPECT_TRUE(only.active_self());
  }
}

TEST(Runner, ASceneWithoutMainCameraReportsItOnceAndGoesOn) {
  test::TestGame t;
  RunnerRig rig(t, {.camera = false});
  // Thirty frames meet the same missing camera, and only one line may come of it.
  t.step(30);
  ASSERT_EQ(rig.errors.size(), 1u) << "the robot's frame step says it once, not every frame";
  EXPECT_NE(rig.errors[0].find("InputDownController.update on /Robot"), std::string::npos);
  EXPECT_NE(rig.errors[0].find("\"Main Camera\""), std::string::npos) << rig.errors[0];
  // A touch stops at the same lookup, with its own line.
  rig.touch_area->object().notify("OnPointerDown",
                                  [](engine::Component& c) { c.on_pointer_down(); });
  ASSERT_EQ(rig.errors.size(), 2u);
  EXPECT_NE(rig.errors[1].find("Create_run"), std::string::npos) << rig.errors[1];
  // The touch handler gives up before it marks the robot as flying, so the flag is still false.
  EXPECT_FALSE(rig.touch_area->isrun);
  t.step(5);
  EXPECT_EQ(rig.errors.size(), 2u);
}

TEST(Runner, AShortLifeListStopsTheHurdleStepAtTheMissingIcon) {
  test::TestGame t;
  RunnerRig rig(t, {.lives = 3, .coins = 9});
  for (int i = 0; i < 3; ++i) rig.touch(rig.hurdle());
  EXPECT_TRUE(rig.errors.empty());
  // The icons run from 0 to 2, so the fourth hurdle asks for index 3. LifeCount stays at 3,
  // because a hit whose icon is missing is not counted.
  rig.touch(rig.hurdle());
  ASSERT_EQ(rig.errors.size(), 1u);
  EXPECT_NE(rig.errors[0].find("life[3]"), std::string::npos) << rig.errors[0];
  EXPECT_EQ(rig.robot_input->LifeCount, 3);
  EXPECT_EQ(rig.stored(), 5) << "the steps after the missing icon do not happen";
  t.step(5);
  EXPECT_EQ(rig.errors.size(), 1u);
}

// The line carries the hurdle's path, so the broken object can be found in a scene. LifeCount
// stays 0: the step stops at the missing children before a life is taken.
TEST(Runner, AHurdleWithoutItsChildrenIsNamed) {
  test::TestGame t;
  RunnerRig rig(t);
  engine::Object& bare = rig.hurdle(false);
  rig.touch(bare);
  ASSERT_EQ(rig.errors.size(), 1u);
  EXPECT_NE(rig.errors[0].find(bare.path()), std::string::npos) << rig.errors[0];
  EXPECT_EQ(rig.robot_input->LifeCount, 0);
}

}  // namespace
}  // namespace runnertest
