// Request tweens over time: game time and time scale, delays, loops, the From direction, the
// four operations and their spaces, completion calls, and objects that go away mid-tween.
#include <vector>

#include "engine/tween/Easing.h"
#include "tests/engine/tween/TweenFixture.h"
#include "tests/support/Near.h"

namespace test {
namespace {

using engine::Ease;
using engine::LoopType;
using engine::Object;
using engine::TweenCompletion;
using engine::TweenDirection;
using engine::TweenOperation;
using engine::TweenRequest;
using engine::TweenSpace;
using engine::Vec3;

// Adds nothing to the shared fixture; it gives these tests their own suite name. They describe a
// tween in a request, hand it to start(), advance with run() or single game steps, and read the
// object, the running state and a Receiver's count of completion calls. Linear ease is used
// wherever the expected value should be simple arithmetic.
class Tweening : public TweenTest {};

TEST_F(Tweening, DefaultsAreOneSecondOfEaseOutExpo) {
  Object& o = make("M");
  // Only x is named. Operation, duration and ease come from the request's defaults: a move, one
  // second, OutExpo, which at half time is already at 9.6875 of 10.
  tweens->start(o, {.x = 10});
  run(0.5);
  EXPECT_NEAR(o.position().x, engine::ease_value(Ease::OutExpo, 0, 10, 0.5f), kNear);
  run(0.5);
  EXPECT_EQ(o.position().x, 10);
  EXPECT_EQ(tweens->count(), 0u);
}

TEST_F(Tweening, TimeScaleZeroFreezesAndOneResumes) {
  Object& o = make("M");
  tweens->start(o, {.x = 10, .ease = Ease::Linear});
  run(0.5);
  game.clock().set_time_scale(0);
  // Three seconds would finish the tween several times over if it counted unscaled time.
  run(3);
  EXPECT_NEAR(o.position().x, 5, kNear);
  EXPECT_TRUE(tweens->is_running(o, TweenOperation::Move));
  game.clock().set_time_scale(0.5f);
  run(0.5);  // a quarter second of game time
  EXPECT_NEAR(o.position().x, 7.5f, kNear);
  game.clock().set_time_scale(1);
  // The last quarter second of game time: 0.5 + 0 + 0.25 + 0.25 = 1.
  run(0.25);
  EXPECT_EQ(o.position().x, 10);
  EXPECT_FALSE(tweens->is_running(o, TweenOperation::Move));
}

TEST_F(Tweening, DelayWaitsThenStartsFromWhereTheObjectIsThen) {
  Object& o = make("M");
  tweens->start(o, {.x = 10, .time = 1, .delay = 0.5f, .ease = Ease::Linear});
  run(0.25);
  EXPECT_EQ(o.position().x, 0);
  EXPECT_TRUE(tweens->is_running(o, TweenOperation::Move));
  // The start value is read when the delay ends, not in start(). The pass therefore goes from 2 to
  // 10 and is at 6 half way; a start taken at the call would give 5.
  o.set_position({2, 0, 0});  // moved by something else while the tween waits
  run(0.75);                  // half way through the pass
  EXPECT_NEAR(o.position().x, 6, kNear);
  run(0.5);
  EXPECT_EQ(o.position().x, 10);
}

// A loop type, the seconds since the start, and the x expected then.
struct LoopCase {
  LoopType loop;
  double at;
  float x;
};

TEST_F(Tweening, LoopAndPingPongPositionsAtGivenTimes) {
  // 0 -> 10 over 1 s, linear.
  const LoopCase cases[] = {
      {LoopType::Loop, 0.25, 2.5f},     {LoopType::Loop, 1.25, 2.5f},
      {LoopType::Loop, 2.75, 7.5f},     {LoopType::Loop, 10.5, 5},
      {LoopType::PingPong, 0.25, 2.5f}, {LoopType::PingPong, 1.25, 7.5f},
      {LoopType::PingPong, 1.75, 2.5f}, {LoopType::PingPong, 2.25, 2.5f},
      {LoopType::PingPong, 3.5, 5},     {LoopType::PingPong, 11.25, 7.5f},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "loop " << static_cast<int>(c.loop) << " at " << c.at);
    // Each case has its own object, so every tween starts from 0 at time 0. The sample times avoid
    // the ends of passes, where Loop jumps from 10 back to 0.
    Object& o = make("L");
    auto& r = o.add_component<Receiver>();
    tweens->start(o, {.x = 10,
                      .ease = Ease::Linear,
                      .loop = c.loop,
                      .completion = TweenCompletion{.operation = "Done"}});
    // Loop restarts each pass, so 2.75 s reads as 0.75 and gives 7.5. PingPong runs odd passes
    // backwards: 11.25 s is a quarter into pass 11, counted from 0, so x is 10 * (1 - 0.25) = 7.5.
    run(c.at);
    EXPECT_NEAR(o.position().x, c.x, kNear);
    EXPECT_TRUE(tweens->is_running(o, TweenOperation::Move));
    EXPECT_EQ(r.done, 0) << "looping tweens never complete";
    // The tween would loop for ever, so the object is destroyed and one step taken before the next
    // case.
    game.world().destroy(o);
    game.step();
  }
}

TEST_F(Tweening, PingPongEasesTheWayBackAlongTheSameCurve) {
  Object& o = make("P");
  tweens->start(o, {.x = 10, .ease = Ease::InQuad, .loop = LoopType::PingPong});
  // InQuad at 0.75 gives 5.625. Easing the way back as a fresh pass from 10 to 0 would give 9.375
  // instead.
  run(1.25);  // a quarter of the way back: the curve read at 0.75
  EXPECT_NEAR(o.position().x, engine::ease_value(Ease::InQuad, 0, 10, 0.75f), kNear);
}

TEST_F(Tweening, FromJumpsToTheGivenValuesAndComesBack) {
  // The resting place (1, 2, 3) becomes the target. z is not named in the request and stays at 3
  // throughout.
  Object& o = make("F", {1, 2, 3});
  tweens->start(
      o, {.direction = TweenDirection::From, .x = 8, .y = -2, .delay = 0.5f, .ease = Ease::Linear});
  // At once, before the delay: the scene never shows the object at its resting place first.
  EXPECT_EQ(o.position(), (Vec3{8, -2, 3}));
  run(0.5);
  EXPECT_EQ(o.position(), (Vec3{8, -2, 3}));
  run(0.5);
  // Half way from the given values to rest: (8 + 1) / 2 = 4.5 and (-2 + 2) / 2 = 0.
  EXPECT_TRUE(test::near(o.position().xy(), {4.5f, 0}, kNear));
  run(0.5);
  EXPECT_EQ(o.position(), (Vec3{1, 2, 3}));
}

TEST_F(Tweening, OmittedComponentsKeepWhateverMovesThem) {
  Object& o = make("O");
  tweens->start(o, {.x = 10, .ease = Ease::Linear});
  run(0.5);
  // Keeps the tweened x and changes the other two. A tween that wrote back a whole stored position
  // would undo this on the next step.
  o.set_position({o.position().x, 7, 4});  // physics or a drag on the other axes
  run(0.25);
  EXPECT_NEAR(o.position().x, 7.5f, kNear);
  EXPECT_EQ(o.position().y, 7);
  EXPECT_EQ(o.position().z, 4);
}

TEST_F(Tweening, WorldSpaceMovesThePositionLocalSpaceTheLocalPosition) {
  // The parent's offset of 100 separates the two spaces: world 110 is local 10, and local 5 is
  // world 105.
  Object& parent = make("Parent", {100, 0, 0});
  Object& world_child = make("W", {}, &parent);
  Object& local_child = make("L", {}, &parent);
  tweens->start(world_child, {.x = 110, .time = 0});
  tweens->start(local_child, {.x = 5, .time = 0, .space = TweenSpace::Local});
  game.step();
  EXPECT_EQ(world_child.local_position().x, 10);
  EXPECT_EQ(local_child.local_position().x, 5);
  EXPECT_EQ(local_child.position().x, 105);
}

TEST_F(Tweening, RotateToTakesTheShorterWayAndLandsOnTheAngle) {
  Object& o = make("R");
  // 350 and 10 are 20 degrees apart across the full turn, while plain interpolation of the numbers
  // would go back through 180.
  o.set_local_rotation({0, 0, 350});
  tweens->start(o, {.operation = TweenOperation::RotateTo, .z = 10, .ease = Ease::Linear});
  run(0.5);
  // 20 degrees forward through 360, not 340 back.
  EXPECT_NEAR(std::fmod(o.rotation().z + 360, 360.0f), 0, kNear);
  run(0.5);
  // The end is the requested 10, not the equivalent 370 that the forward turn adds up to.
  EXPECT_EQ(o.rotation().z, 10);
}

TEST_F(Tweening, RotateByCountsFullTurns) {
  Object& o = make("R");
  o.set_local_rotation({0, 0, 30});
  // For RotateBy the z value counts turns, so 2 means 720 degrees on top of the starting 30.
  tweens->start(o, {.operation = TweenOperation::RotateBy,
                    .z = 2,
                    .ease = Ease::Linear,
                    .space = TweenSpace::Local});
  run(0.5);
  // The angle is not folded into one turn: half way it reads 390, so the number of turns stays
  // visible. Floats are coarser at this size, hence the explicit tolerance.
  EXPECT_NEAR(o.local_rotation().z, 30 + 360, 1e-3f);
  run(0.5);
  EXPECT_NEAR(o.local_rotation().z, 30 + 720, 1e-3f);
}

TEST_F(Tweening, ScaleSetsTheLocalScaleOfTheNamedAxes) {
  Object& o = make("S");
  // z is left out, so it keeps the scale of 1 it had.
  tweens->start(o, {.operation = TweenOperation::Scale, .x = 0.7f, .y = 0.7f, .time = 0.5f});
  run(0.5);
  EXPECT_EQ(o.local_scale(), (Vec3{0.7f, 0.7f, 1}));
}

TEST_F(Tweening, OperationsRunSideBySide) {
  Object& o = make("All");
  // Three tweens with different operations on one object. None replaces another, and at half time
  // each is half way: 2, 45 degrees and 2.
  tweens->start(o, {.x = 4, .ease = Ease::Linear});
  tweens->start(o, {.operation = TweenOperation::RotateTo, .z = 90, .ease = Ease::Linear});
  tweens->start(o, {.operation = TweenOperation::Scale, .x = 3, .ease = Ease::Linear});
  run(0.5);
  EXPECT_NEAR(o.position().x, 2, kNear);
  EXPECT_NEAR(o.rotation().z, 45, kNear);
  EXPECT_NEAR(o.local_scale().x, 2, kNear);
}

TEST_F(Tweening, CompletionIsSentOnceWhenTheTweenEnds) {
  Object& o = make("C");
  Object& listener = make("Listener");
  auto& own = o.add_component<Receiver>();
  auto& other = listener.add_component<Receiver>();
  auto& other2 = listener.add_component<Receiver>();
  // No target is given, so the call goes to the components of the moved object itself.
  tweens->start(o, {.x = 1, .completion = TweenCompletion{.operation = "Done"}});
  // This one ends at 0.5 s, half a second before the move, and names another object. That lets the
  // test tell the two completions apart by time and by receiver.
  tweens->start(o, {.operation = TweenOperation::Scale,
                    .x = 2,
                    .time = 0.5f,
                    .completion = TweenCompletion{
                        .operation = "DoneWith", .target = &listener, .arg = "scaled"}});
  run(0.25);
  EXPECT_EQ(own.done + other.done, 0);
  run(0.25);
  EXPECT_EQ(other.done, 1);
  EXPECT_EQ(other2.done, 1) << "every component of the target object";
  EXPECT_EQ(other.last_arg, "scaled");
  // The end of the scale must not be reported to the moved object, whose own tween is still
  // running.
  EXPECT_EQ(own.done, 0);
  run(0.5);
  EXPECT_EQ(own.done, 1);
  run(2);
  EXPECT_EQ(own.done, 1);
  EXPECT_EQ(other.done, 1);
}

TEST_F(Tweening, ACompletionCallMayStartTheNextTween) {
  Object& o = make("Chain");
  auto& r = o.add_component<Receiver>();
  // start() is called here from inside a completion call, while run() is still advancing the game.
  // The check on the count matters: the second tween reports to the same Receiver, and without it
  // each completion would start another.
  r.on_done = [&] {
    if (r.done == 1)
      tweens->start(
          o, {.x = 0, .ease = Ease::Linear, .completion = TweenCompletion{.operation = "Done"}});
  };
  tweens->start(
      o, {.x = 10, .ease = Ease::Linear, .completion = TweenCompletion{.operation = "Done"}});
  run(1);
  EXPECT_EQ(r.done, 1);
  EXPECT_TRUE(tweens->is_running(o, TweenOperation::Move));
  // The way back from 10 to 0 has its own full second, so half a second later x is 5.
  run(0.5);
  EXPECT_NEAR(o.position().x, 5, kNear);
  run(0.5);
  EXPECT_EQ(o.position().x, 0);
  EXPECT_EQ(r.done, 2);
}

TEST_F(Tweening, ZeroTimeJumpsToTheEndInTheNextTweenStep) {
  Object& o = make("Z");
  auto& r = o.add_component<Receiver>();
  tweens->start(o, {.x = 3, .y = 4, .time = 0, .completion = TweenCompletion{.operation = "Done"}});
  // A single step is enough to set the end values, send the completion and drop the tween.
  game.step();
  EXPECT_EQ(o.position(), (Vec3{3, 4, 0}));
  EXPECT_EQ(r.done, 1);
  EXPECT_EQ(tweens->count(), 0u);
}

TEST_F(Tweening, ADestroyedObjectsTweenEndsQuietly) {
  Object& o = make("Gone");
  Object& listener = make("Listener");
  auto& r = listener.add_component<Receiver>();
  // The listener stays alive, so a missing call can only come from the tween ending with its
  // object. The endless scale below checks that a looping tween is dropped as well.
  tweens->start(o, {.x = 1,
                    .loop = LoopType::None,
                    .completion = TweenCompletion{.operation = "Done", .target = &listener}});
  tweens->start(o, {.operation = TweenOperation::Scale, .x = 2, .loop = LoopType::PingPong});
  run(0.5);
  game.world().destroy(o);
  // Far past the move's normal end at 1 s, when a surviving tween would have completed.
  run(2);
  EXPECT_EQ(r.done, 0);
  EXPECT_EQ(tweens->count(), 0u);
  EXPECT_TRUE(game.log().lines().empty());
}

TEST_F(Tweening, ADestroyedParentEndsItsChildrensTweens) {
  Object& parent = make("Parent");
  Object& child = make("Child", {}, &parent);
  tweens->start(child, {.x = 1});
  // Destroying the parent takes the child with it, and one step later the child's tween is gone
  // too.
  game.world().destroy(parent);
  game.step();
  EXPECT_EQ(tweens->count(), 0u);
}

TEST_F(Tweening, ACompletionTargetThatIsGoneIsSkipped) {
  Object& o = make("Mover");
  Object& listener = make("Listener");
  listener.add_component<Receiver>();
  tweens->start(o,
                {.x = 1, .completion = TweenCompletion{.operation = "Done", .target = &listener}});
  // The target goes while the tween is still running. The move itself must carry on to its end,
  // and the call is then dropped without a log line.
  game.world().destroy(listener);
  run(1.5);
  EXPECT_EQ(o.position().x, 1);
  EXPECT_TRUE(game.log().lines().empty());
}

TEST_F(Tweening, AnInactiveObjectsTweenHoldsStillUntilItIsBack) {
  Object& o = make("Hidden");
  tweens->start(o, {.x = 10, .ease = Ease::Linear});
  run(0.25);
  o.set_active(false);
  // Time spent inactive does not count. Otherwise 1.25 s would have passed by now and the object
  // would stand at 10 once it was active again.
  run(1);
  EXPECT_NEAR(o.position().x, 2.5f, kNear);
  o.set_active(true);
  // Resumes from 2.5, so another quarter second brings it to 5.
  run(0.25);
  EXPECT_NEAR(o.position().x, 5, kNear);
}

TEST_F(Tweening, StopEndsWhereItIsWithoutCompletion) {
  Object& o = make("Stop");
  auto& r = o.add_component<Receiver>();
  tweens->start(
      o, {.x = 10, .ease = Ease::Linear, .completion = TweenCompletion{.operation = "Done"}});
  tweens->start(o, {.operation = TweenOperation::Scale, .x = 3});
  run(0.5);
  // Ends one operation only; the scale goes on until stop_all() below ends whatever the object
  // still has.
  tweens->stop(o, TweenOperation::Move);
  EXPECT_FALSE(tweens->is_running(o, TweenOperation::Move));
  EXPECT_TRUE(tweens->is_running(o, TweenOperation::Scale));
  tweens->stop_all(o);
  run(1);
  // x stays at the 5 it had when stopped, neither finishing the move nor returning to 0.
  EXPECT_NEAR(o.position().x, 5, kNear);
  EXPECT_EQ(r.done, 0);
  EXPECT_EQ(tweens->count(), 0u);
}

TEST_F(Tweening, BadNumbersFromSceneDataDoNotBreakTheService) {
  Object& o = make("Odd");
  // The negative time acts as zero and the NaN delay as none, so one step reaches the target. An
  // ease code outside the table does not stop the tween from landing there.
  tweens->start(o, {.x = 4, .time = -1, .delay = std::nanf(""), .ease = static_cast<Ease>(99)});
  game.step();
  EXPECT_EQ(o.position().x, 4);
  // An operation outside the enum is refused: start() reports failure and no tween is added.
  EXPECT_FALSE(tweens->start(o, {.operation = static_cast<TweenOperation>(7)}));
  EXPECT_EQ(tweens->count(), 0u);
}

}  // namespace
}  // namespace test
