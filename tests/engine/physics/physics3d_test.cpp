// The 3D side: gravity, pushes by force mode, kinematic bodies, and axis-aligned trigger
// overlaps between box colliders.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

using engine::ForceMode;
using engine::Object;
using engine::Rigidbody;
using engine::Vec3;

namespace {

using Lines = std::vector<std::string>;

// Works both as a fixture base and as a plain local object, so a test that loops over cases can
// build a fresh world for each one.
struct Scene3D : test::PhysicsScene {
  // Hands back the Rigidbody, not the object; callers reach the object through object(). No
  // collider is added, so these bodies play no part in the overlap tests.
  Rigidbody& body(const std::string& name, Vec3 pos = {}) {
    Object& o = game.world().create(name);
    o.set_position(pos);
    return o.add_component<Rigidbody>();
  }
  // log_on() records the object's trigger callbacks as lines that take() later returns, which is
  // how the tests see who was told and in what order.
  Object& box(const std::string& name, Vec3 pos, bool trigger, bool with_body) {
    Object& o = game.world().create(name);
    o.set_position(pos);
    o.add_component<engine::BoxCollider>().is_trigger = trigger;
    if (with_body) {
      auto& rb = o.add_component<Rigidbody>();
      // With gravity on, the box would drift from the positions a test sets between calls to
      // advance().
      rb.use_gravity = false;
    }
    log_on(o);
    return o;
  }
};

struct Physics3DTest : ::testing::Test, Scene3D {};

TEST_F(Physics3DTest, GravityPullsBodiesThatUseIt) {
  auto& falling = body("Falling", {0, 10, 3});
  auto& floating = body("Floating", {0, 10, 3});
  floating.use_gravity = false;
  game.advance(1.0);
  // Exact free fall over 1 s is 0.5 * 9.81 = 4.905. Stepping at 0.02 s can miss that by about 9.81
  // * 0.02 / 2 = 0.098, hence the wide tolerance on position and the tight one on velocity.
  EXPECT_NEAR(falling.object().position().y, 10 - 4.905, 0.15);
  EXPECT_NEAR(falling.velocity.y, -9.81, 1e-3);
  EXPECT_FLOAT_EQ(falling.object().position().z, 3);
  EXPECT_EQ(floating.object().position(), (Vec3{0, 10, 3}));
}

TEST_F(Physics3DTest, PushesByForceMode) {
  struct Case {
    ForceMode mode;
    float mass;
    float expected_vz;
  };
  // Force is divided by mass and acts for one 0.02 s step: 10 / 2 * 0.02 = 0.1. Impulse is divided
  // by mass but not scaled by time: 10 / 4 = 2.5. Acceleration keeps the time factor and ignores
  // mass; VelocityChange ignores both.
  const Case cases[] = {
      {ForceMode::Force, 1, -10 * 0.02f},  {ForceMode::Force, 2, -5 * 0.02f},
      {ForceMode::Impulse, 1, -10},        {ForceMode::Impulse, 4, -2.5f},
      {ForceMode::VelocityChange, 4, -10}, {ForceMode::Acceleration, 4, -10 * 0.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // A separate scene for each case keeps bodies of earlier cases out of the simulation; the
    // fixture's own world is not used here.
    test::PhysicsScene s;
    Object& o = s.game.world().create("Clone");
    auto& rb = o.add_component<Rigidbody>();
    rb.use_gravity = false;
    rb.mass = c.mass;
    rb.add_force({0, 0, -10}, c.mode);  // once: a single push
    s.game.advance(0.5);
    // The 0.5 s run covers many steps, so a force that was not cleared after its first step would
    // show up as a much larger velocity. With a single push the speed stays constant, and the
    // distance is speed * 0.5: for -2.5 that is -1.25.
    EXPECT_NEAR(rb.velocity.z, c.expected_vz, 1e-5);
    EXPECT_NEAR(o.position().z, c.expected_vz * 0.5f, 1e-3);
  }
}

TEST_F(Physics3DTest, KinematicBodiesAndPausedTimeDoNotMove) {
  auto& k = body("Kinematic", {1, 2, 3});
  k.is_kinematic = true;
  // Gravity is left on as well, so the unchanged position below shows that a kinematic body
  // ignores both the push and the fall.
  k.add_force({5, 0, 0}, ForceMode::Impulse);
  auto& d = body("Dynamic");
  game.advance(0.5);
  EXPECT_EQ(k.object().position(), (Vec3{1, 2, 3}));
  // Taken after the first run, when the body is already falling. Only the time at scale 0 is
  // compared, so leftover velocity must not move it either.
  const Vec3 p = d.object().position();
  game.clock().set_time_scale(0);
  game.advance(0.5);
  EXPECT_EQ(d.object().position(), p);
}

TEST_F(Physics3DTest, TriggerOverlapBeginsOncePerOverlap) {
  box("Zone", {0, 0, 0}, true, false);
  Object& ball = box("Ball", {5, 0, 0}, false, true);
  game.advance(0.1);
  EXPECT_TRUE(take().empty());
  ball.set_position({1, 0, 0});  // faces touch: not an overlap
  game.advance(0.1);
  EXPECT_TRUE(take().empty());
  // The boxes are one unit wide, so centres 0.5 apart on each axis overlap. The 0.5 s run spans
  // many steps with the overlap still in place, and a single pair of lines shows that only its
  // beginning is reported.
  ball.set_position({0.5f, 0.5f, -0.5f});
  game.advance(0.5);
  EXPECT_EQ(take(), (Lines{"Zone.trigger3d(Ball)", "Ball.trigger3d(Zone)"}));
  ball.set_position({0, 3, 0});
  // This step has to run while the boxes are apart. Without it the move back would look like the
  // same overlap going on, and no second report would be due.
  game.advance(0.1);
  ball.set_position({0, 0, 0});
  game.advance(0.1);
  EXPECT_EQ(take(), (Lines{"Zone.trigger3d(Ball)", "Ball.trigger3d(Zone)"}));
}

TEST(Physics3DCallbacks, DestroyingTheOtherSideStopsTheReportsLeft) {
  // A robot's hand (its body on the robot) picks up a coin; the robot's object hears of the
  // coin too unless the hand's callback has destroyed it.
  for (const bool hand_takes_coin : {false, true}) {
    SCOPED_TRACE(hand_takes_coin ? "coin taken" : "coin left");
    Scene3D s;
    Object& coin = s.box("Coin", {4, 0, 0}, true, false);
    Object& robot = s.game.world().create("Robot");
    robot.add_component<Rigidbody>().use_gravity = false;
    s.log_on(robot);
    // The hand has a collider but no Rigidbody of its own; the one on its parent serves it. That
    // is why the parent also gets a report although it has no collider.
    Object& hand = s.game.world().create("Hand", &robot);
    hand.add_component<engine::BoxCollider>();
    auto& hand_log = s.log_on(hand);
    // The object passed in is the other side of the overlap, so this destroys the coin while its
    // overlap is still being reported.
    if (hand_takes_coin) hand_log.on_trigger = [&](Object& o) { s.game.world().destroy(o); };
    s.game.advance(0.1);
    coin.set_position({0.5f, 0, 0});
    s.game.advance(0.1);
    // The order matters: the hand is told before the robot, so a coin destroyed in the hand's
    // callback is gone when the robot's turn comes and that third line must be absent.
    Lines expected{"Coin.trigger3d(Hand)", "Hand.trigger3d(Coin)"};
    if (!hand_takes_coin) expected.push_back("Robot.trigger3d(Coin)");
    EXPECT_EQ(s.take(), expected);
    EXPECT_EQ(s.game.world().find("Coin") == nullptr, hand_takes_coin);
  }
}

TEST_F(Physics3DTest, PairsNeedATriggerAndABody) {
  struct Case {
    bool a_trigger, a_body, b_trigger, b_body;
    bool reported;
  };
  // A pair is reported when at least one side is a trigger and at least one side has a body. The
  // first row shows that these may be different boxes; the third has triggers without a body, the
  // fourth bodies without a trigger.
  const Case cases[] = {
      {true, false, false, true, true},    {true, true, true, true, true},
      {true, false, true, false, false},   {false, true, false, true, false},
      {false, false, false, false, false},
  };
  for (const Case& c : cases) {
    // Booleans print as digits, so the first case is traced as "1001".
    SCOPED_TRACE(std::to_string(c.a_trigger) + std::to_string(c.a_body) +
                 std::to_string(c.b_trigger) + std::to_string(c.b_body));
    Scene3D t;
    t.box("A", {0, 0, 0}, c.a_trigger, c.a_body);
    Object& b = t.box("B", {4, 0, 0}, c.b_trigger, c.b_body);
    t.game.advance(0.1);
    b.set_position({0.5f, 0, 0});
    t.game.advance(0.1);
    // A reported pair gives two lines, one from each side.
    EXPECT_EQ(t.take().size(), c.reported ? 2u : 0u);
  }
}

TEST_F(Physics3DTest, ScaleGrowsTheBoxAndDisabledBoxesAreSilent) {
  Object& zone = box("Zone", {0, 0, 0}, true, false);
  Object& ball = box("Ball", {2, 0, 0}, false, true);
  zone.get_component<engine::BoxCollider>()->set_enabled(false);
  // Scaling by 4 moves the zone's right face from x = 0.5 to x = 2, while the ball spans 1.5 to
  // 2.5. They now overlap, so the silence that follows comes from the disabled collider alone.
  zone.set_local_scale({4, 1, 1});
  game.advance(0.1);
  EXPECT_TRUE(take().empty());
  zone.get_component<engine::BoxCollider>()->set_enabled(true);
  // Nothing has moved since the silent step; enabling the collider is enough for the overlap to
  // count as a new one.
  game.advance(0.1);
  EXPECT_EQ(take(), (Lines{"Zone.trigger3d(Ball)", "Ball.trigger3d(Zone)"}));
  (void)ball;
}

}  // namespace
