// The conflict rule of request tweens: which second request is dropped, which replaces the
// running tween and which runs beside it, and what "replaced" leaves behind.
#include <vector>

#include "engine/core/Reflection.h"
#include "tests/engine/tween/TweenFixture.h"

namespace test {
namespace {

using engine::Ease;
using engine::LoopType;
using engine::TweenCompletion;
using engine::TweenDirection;
using engine::TweenOperation;
using engine::TweenRequest;
using engine::TweenSpace;

enum class Outcome { Dropped, Replaced, BothRun };

struct ConflictCase {
  const char* name;
  TweenRequest next;  // arrives while kRunning runs
  Outcome outcome;
};

// Lasts 2 s, so it is still under way when the second request comes after 0.5 s. It must stay
// defined above kCases, whose entries copy it while they are initialized.
const TweenRequest kRunning{.operation = TweenOperation::Move,
                            .x = 5,
                            .y = 2,
                            .time = 2,
                            .ease = Ease::Linear,
                            .completion = TweenCompletion{.operation = "Done"},
                            .id = "first"};

// Sets the id before applying the change, so that a change can still clear it. A change that
// reaches into completion relies on kRunning having one.
TweenRequest with(std::function<void(TweenRequest&)> change) {
  TweenRequest r = kRunning;
  r.id = "second";
  change(r);
  return r;
}

// clang-format off
const std::vector<ConflictCase> kCases = {
    {"identical but for the id", with([](TweenRequest&) {}), Outcome::Dropped},
    {"identical, no id", with([](TweenRequest& r) { r.id.clear(); }), Outcome::Dropped},
    {"time", with([](TweenRequest& r) { r.time = 2.5f; }), Outcome::Replaced},
    {"delay", with([](TweenRequest& r) { r.delay = 0.1f; }), Outcome::Replaced},
    {"ease", with([](TweenRequest& r) { r.ease = Ease::OutExpo; }), Outcome::Replaced},
    {"target value", with([](TweenRequest& r) { r.x = 5.001f; }), Outcome::Replaced},
    {"target omitted", with([](TweenRequest& r) { r.y.reset(); }), Outcome::Replaced},
    {"target added", with([](TweenRequest& r) { r.z = 0; }), Outcome::Replaced},
    {"loop", with([](TweenRequest& r) { r.loop = LoopType::PingPong; }), Outcome::Replaced},
    {"space", with([](TweenRequest& r) { r.space = TweenSpace::Local; }), Outcome::Replaced},
    {"direction", with([](TweenRequest& r) { r.direction = TweenDirection::From; }),
     Outcome::Replaced},
    {"completion operation",
     with([](TweenRequest& r) { r.completion->operation = "Other"; }), Outcome::Replaced},
    {"completion dropped", with([](TweenRequest& r) { r.completion.reset(); }),
     Outcome::Replaced},
    {"rotate is another operation",
     with([](TweenRequest& r) { r.operation = TweenOperation::RotateTo; }), Outcome::BothRun},
    {"rotate by is another operation",
     with([](TweenRequest& r) { r.operation = TweenOperation::RotateBy; }), Outcome::BothRun},
    {"scale is another operation",
     with([](TweenRequest& r) { r.operation = TweenOperation::Scale; }), Outcome::BothRun},
};
// clang-format on

class Conflict : public TweenTest {};

TEST_F(Conflict, SecondRequestIsDroppedReplacedOrRunsBeside) {
  for (const ConflictCase& c : kCases) {
    SCOPED_TRACE(c.name);
    engine::Object& o = make(c.name);
    ASSERT_TRUE(tweens->start(o, kRunning));
    run(0.5);
    const bool ran = tweens->start(o, c.next);
    // start() returns false only for a dropped request; replacing and running beside both return
    // true.
    EXPECT_EQ(ran, c.outcome != Outcome::Dropped);

    const TweenRequest* move = tweens->running(o, TweenOperation::Move);
    ASSERT_NE(move, nullptr);
    // The id tells which request holds the Move operation: "second" only after a replacement. A
    // dropped request leaves "first" there, and so does one with another operation, which is then
    // looked up under its own operation.
    EXPECT_EQ(move->id, c.outcome == Outcome::Replaced ? "second" : "first");
    if (c.outcome == Outcome::BothRun) {
      const TweenRequest* other = tweens->running(o, c.next.operation);
      ASSERT_NE(other, nullptr);
      EXPECT_EQ(other->id, "second");
    }
    // Ends this case's tweens so they don't go on running through the frames of the later cases.
    tweens->stop_all(o);
  }
}

TEST_F(Conflict, AReplacedTweenStopsWhereItIsAndTheNewOneStartsFromThere) {
  engine::Object& o = make("Mover");
  // No time is given, so the default applies; being at 5 of 10 after 0.5 s shows it to be 1 s.
  tweens->start(o, {.x = 10, .ease = Ease::Linear});
  run(0.5);
  EXPECT_NEAR(o.position().x, 5, kNear);
  tweens->start(o, {.x = -10, .ease = Ease::Linear});
  run(0.5);
  // The new tween starts at 5 and heads for -10: half of -15 added to 5 gives -2.5. Starting from
  // the first tween's origin would give -5.
  EXPECT_NEAR(o.position().x, 5 + (-10 - 5) * 0.5f, kNear);
  run(0.5);
  EXPECT_NEAR(o.position().x, -10, kNear);
  // The replaced tween isn't left waiting behind the new one: both are gone.
  EXPECT_EQ(tweens->count(), 0u);
}

TEST_F(Conflict, ADroppedRequestLeavesTheRunningTweenOnItsSchedule) {
  engine::Object& o = make("Mover");
  const TweenRequest r{.x = 10, .ease = Ease::Linear};
  tweens->start(o, r);
  run(0.5);
  EXPECT_FALSE(tweens->start(o, r));
  run(0.5);
  // Had the second request restarted the tween from 5, x would be 7.5 at this point.
  EXPECT_NEAR(o.position().x, 10, kNear);
  EXPECT_FALSE(tweens->is_running(o, TweenOperation::Move));
  // Once the tween is over, the same request runs again.
  EXPECT_TRUE(tweens->start(o, r));
}

// Issues the same rotate-upright request every frame, as the runner's input component does.
class Uprighter : public engine::Component {
 public:
  // The result is ignored: false is the usual answer while the turn is under way.
  void update() override {
    game().subsystem<engine::Tweens>()->start(object(), {.operation = TweenOperation::RotateTo,
                                                         .x = 0,
                                                         .y = 0,
                                                         .z = 0,
                                                         .time = 0.5f,
                                                         .ease = Ease::Linear});
  }
};

TEST_F(Conflict, ARequestRepeatedEveryFrameRunsOnceToItsEnd) {
  game.types().add<Uprighter>("Uprighter");
  engine::Object& o = make("Robot");
  o.set_local_rotation({0, 0, 40});
  o.add_component<Uprighter>();
  // The first request comes in the update of the first frame, so its clock starts there.
  constexpr double kFrame = 1.0 / 60;
  // One frame for the request, then half of the 0.5 s turn: 40 falls to 20.
  run(kFrame + 0.25);
  // Restarted every frame, the turn would crawl far slower than the straight line.
  EXPECT_NEAR(o.rotation().z, 20, kNear);
  run(0.25);
  EXPECT_NEAR(o.rotation().z, 0, kNear);
  // Checked in the very frame in which the turn ends; the next update asks again and finds the
  // tilt set below.
  EXPECT_FALSE(tweens->is_running(o, TweenOperation::RotateTo));
  // Tilted again, it is brought back by a fresh tween over the full time.
  o.set_local_rotation({0, 0, -30});
  run(kFrame + 0.25);
  EXPECT_NEAR(o.rotation().z, -15, kNear);
}

// The two requests are equal down to the id, so only the object tells them apart. Without that,
// the second would be dropped.
TEST_F(Conflict, ReplacingRunsOnlyAgainstTheSameObject) {
  engine::Object& a = make("A");
  engine::Object& b = make("B");
  tweens->start(a, kRunning);
  EXPECT_TRUE(tweens->start(b, kRunning));
  EXPECT_EQ(tweens->count(), 2u);
}

}  // namespace
}  // namespace test
