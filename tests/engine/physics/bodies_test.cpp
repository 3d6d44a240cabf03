// 2D bodies: gravity, velocity, forces and impulses, constraints, time scale, transforms that
// game code moves, and what bodies and colliders put in the state dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/Near.h"

using engine::ForceMode2D;
using engine::Object;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::Vec2;

namespace {

struct Bodies : test::PhysicsTest {
  // Places an object and returns its body, which is dynamic and subject to gravity until the test
  // changes it. The collider is added before the body.
  Rigidbody2D& body(const std::string& name, Vec2 pos = {}, bool with_collider = true) {
    Object& o = game.world().create(name);
    o.set_position({pos.x, pos.y, 0});
    if (with_collider) o.add_component<engine::BoxCollider2D>();
    return o.add_component<Rigidbody2D>();
  }
};

TEST_F(Bodies, DynamicBodyFallsUnderGravityForOneSecond) {
  auto& rb = body("Ball", {0, 10});
  // Adding speed before moving in each step gives a fall of 9.81 * 0.02 * 0.02 * (1 + 2 + ... +
  // 50) = 5.003, which is 0.098 past the formula and inside the 0.15 allowed.
  game.advance(1.0);  // 50 fixed steps
  // Free fall: 0.5 g t^2 = 4.905; stepped integration lands a little further.
  EXPECT_NEAR(rb.object().position().y, 10 - 4.905, 0.15);
  // Speed has no such stepping error: 50 * 0.02 * 9.81 = 9.81.
  EXPECT_NEAR(rb.velocity().y, -9.81, 0.05);
  EXPECT_FLOAT_EQ(rb.velocity().x, 0);
}

TEST_F(Bodies, GravityScaleAndBodyTypeDecideWhoFalls) {
  auto& light = body("Light", {0, 0});
  light.gravity_scale = 0.5f;
  // The bodies stand 3 apart, so their unit boxes cannot touch and disturb each other.
  auto& none = body("Floating", {3, 0});
  none.gravity_scale = 0;
  auto& kinematic = body("Kinematic", {6, 0});
  kinematic.body_type = RigidbodyType2D::Kinematic;
  auto& fixed = body("Static", {9, 0});
  fixed.body_type = RigidbodyType2D::Static;
  game.advance(1.0);
  EXPECT_NEAR(light.velocity().y, -9.81 / 2, 0.05);
  EXPECT_FLOAT_EQ(none.object().position().y, 0);
  EXPECT_FLOAT_EQ(kinematic.object().position().y, 0);
  EXPECT_FLOAT_EQ(fixed.object().position().y, 0);
}

TEST_F(Bodies, KinematicBodyFollowsItsVelocity) {
  auto& rb = body("Mover");
  rb.body_type = RigidbodyType2D::Kinematic;
  // Gravity must not add to this: after one second the body is at exactly one second's worth of
  // velocity, (2, -1).
  rb.set_velocity({2, -1});
  game.advance(1.0);
  EXPECT_TRUE(test::near(rb.object().position().xy(), {2, -1}));
}

TEST_F(Bodies, TimeScaleZeroStopsPhysics) {
  auto& rb = body("Ball", {0, 10});
  game.advance(0.5);
  const float y = rb.object().position().y;
  const Vec2 v = rb.velocity();
  game.clock().set_time_scale(0);
  // A whole second passes without a physics step. Position and velocity are both compared with the
  // values before the pause, since a pause that cleared the velocity would make the ball start its
  // fall again from rest.
  game.advance(1.0);
  EXPECT_FLOAT_EQ(rb.object().position().y, y);
  EXPECT_EQ(rb.velocity(), v);
  game.clock().set_time_scale(1);
  game.advance(0.1);
  EXPECT_LT(rb.object().position().y, y);
}

TEST_F(Bodies, ForceActsForOneStepImpulseAtOnceAndMassDividesBoth) {
  auto& pushed = body("Pushed");
  auto& kicked = body("Kicked");
  // A big collider must not make the body heavier: mass is the component's.
  pushed.object().set_local_scale({10, 10, 1});
  for (auto* rb : {&pushed, &kicked}) {
    rb->gravity_scale = 0;
    rb->mass = 2;
  }
  // Runs a frame first, so the pushes meet bodies that have already been stepped;
  // ForceBeforeTheFirstStepIsKept covers the other case.
  game.step();
  pushed.add_force({10, 0}, ForceMode2D::Force);
  kicked.add_force({10, 0}, ForceMode2D::Impulse);
  EXPECT_FLOAT_EQ(kicked.velocity().x, 5);  // 10 / 2, before any step
  EXPECT_FLOAT_EQ(pushed.velocity().x, 0);
  game.advance(1.0);
  // The force is used up by a single step, giving 0.1. Had it lasted the whole second, the speed
  // would be 5, the same as the impulse gives.
  EXPECT_NEAR(pushed.velocity().x, 10.0 / 2 * 0.02, 1e-5);  // one step of 0.02 s
  EXPECT_NEAR(kicked.velocity().x, 5, 1e-5);
}

TEST_F(Bodies, ForceGivenEveryFrameKeepsPushing) {
  // The runner's flight: velocity reset, then a continuous push, every frame.
  auto& rb = body("Robot");
  rb.gravity_scale = 0;
  struct Flyer : engine::Component {
    Rigidbody2D* rb = nullptr;
    void update() override {
      // Without this reset the pushes would add up, to a speed of about 50 after one second.
      rb->set_velocity({0, 0});
      rb->add_force({0, 50}, ForceMode2D::Force);
    }
  };
  game.types().add<Flyer>("Flyer");
  rb.object().add_component<Flyer>().rb = &rb;
  game.advance(1.0);
  // Rises every step at about F/m * 0.02 per step, but never builds up speed.
  EXPECT_GT(rb.object().position().y, 0.5);
  // One step's push adds 50 * 0.02 = 1 at mass 1. The bound leaves room for two pushes between
  // resets, but not for a steady build-up.
  EXPECT_LE(rb.velocity().y, 50 * 0.02 * 2 + 1e-4);
}

TEST_F(Bodies, ForceBeforeTheFirstStepIsKept) {
  auto& rb = body("New");
  rb.gravity_scale = 0;
  rb.add_force({0, 100}, ForceMode2D::Force);
  rb.add_force({3, 0}, ForceMode2D::Impulse);
  // An impulse shows in the velocity at once, even before the first step, while the force has to
  // wait for one.
  EXPECT_FLOAT_EQ(rb.velocity().x, 3);
  game.advance(0.1);
  // 0.1 s holds several steps, yet the stored force counts once: 100 * 0.02 = 2.
  EXPECT_NEAR(rb.velocity().y, 100 * 0.02, 1e-4);
  EXPECT_NEAR(rb.velocity().x, 3, 1e-5);
}

TEST_F(Bodies, FrozenAxesAndRotationStayPut) {
  auto& rb = body("Frozen", {1, 5});
  // Only x is frozen. A velocity of 4 would carry the body 2 units in half a second, while y stays
  // free and must still fall.
  rb.freeze_position_x = true;
  rb.freeze_rotation = true;
  rb.set_velocity({4, 0});
  rb.set_angular_velocity(90);
  game.advance(0.5);
  EXPECT_FLOAT_EQ(rb.object().position().x, 1);
  EXPECT_LT(rb.object().position().y, 5);
  EXPECT_FLOAT_EQ(rb.object().rotation().z, 0);
  rb.set_angular_velocity(90);  // a spin given to the live body is refused too
  game.advance(0.2);
  EXPECT_FLOAT_EQ(rb.object().rotation().z, 0);
  // The counterpart without a freeze: the same spin does turn this body, by 90 degrees in one
  // second, so the zero rotations above come from freeze_rotation.
  auto& spinner = body("Spinner", {10, 0});
  spinner.gravity_scale = 0;
  spinner.set_angular_velocity(90);
  game.advance(1.0);
  EXPECT_NEAR(spinner.object().rotation().z, 90, 0.5);
}

TEST_F(Bodies, MovingTheTransformTeleportsTheBody) {
  auto& rb = body("Ball", {0, 0});
  rb.gravity_scale = 0;
  rb.set_velocity({1, 0});
  game.advance(0.5);
  // Replaces the simulated position but leaves the velocity alone: half a second at speed 1 from x
  // = -10 ends at -9.5.
  rb.object().set_position({-10, 3, 2});
  game.advance(0.5);
  EXPECT_NEAR(rb.object().position().x, -9.5, 0.02);
  EXPECT_FLOAT_EQ(rb.object().position().y, 3);
  EXPECT_FLOAT_EQ(rb.object().position().z, 2);  // depth is the object's own
}

TEST_F(Bodies, BodyUnderAMovingParentFollowsItAndStillSimulates) {
  Object& section = game.world().create("Section");
  Object& robot = game.world().create("Robot", &section);
  auto& rb = robot.add_component<Rigidbody2D>();
  rb.body_type = RigidbodyType2D::Kinematic;
  rb.set_velocity({0, 1});
  game.advance(0.5);
  // Only the parent moves. The robot must be carried to x = 5, keep the 0.5 it has already
  // climbed, and climb another 0.5.
  section.set_position({5, 0, 0});
  game.advance(0.5);
  EXPECT_NEAR(robot.position().x, 5, 1e-3);
  EXPECT_NEAR(robot.position().y, 1, 0.03);
}

TEST_F(Bodies, DestroyedBodyLeavesItsColliderAsAStaticOne) {
  auto& rb = body("Slot");
  rb.body_type = RigidbodyType2D::Kinematic;
  rb.set_velocity({1, 0});
  Object& slot = rb.object();
  game.advance(0.2);
  // Destroys the body component alone; the object and its collider live on.
  game.world().destroy(rb);
  game.advance(0.2);
  // Read after a further advance, so that the removal has taken effect before the resting place is
  // recorded.
  const float x = slot.position().x;
  game.advance(0.5);
  EXPECT_FLOAT_EQ(slot.position().x, x);
  EXPECT_TRUE(slot.get_component<engine::BoxCollider2D>()->has_fixture());
  // The one body left is the static one that now holds the collider, so the kinematic body must be
  // gone from Box2D.
  EXPECT_EQ(physics->box2d_body_count(), 1);
}

TEST_F(Bodies, StateDumpHasVelocityAndIsTrigger) {
  auto& rb = body("Mover");
  rb.body_type = RigidbodyType2D::Kinematic;
  rb.set_velocity({1.5f, -2});
  rb.object().get_component<engine::BoxCollider2D>()->is_trigger = true;
  game.advance(0.1);
  nlohmann::json body_state, collider_state;
  rb.write_state(body_state);
  rb.object().get_component<engine::BoxCollider2D>()->write_state(collider_state);
  // Compares the whole object, so an extra key in the dump fails the test as well. The values 1.5
  // and -2 are exact in a float, which lets them be compared without a tolerance.
  EXPECT_EQ(body_state, (nlohmann::json{{"velocity", {1.5, -2}}}));
  EXPECT_EQ(collider_state, (nlohmann::json{{"isTrigger", true}}));
}

TEST_F(Bodies, FieldsAreRegisteredByTheirSceneNames) {
  const auto* rb = game.types().find("Rigidbody2D");
  // Has to stop the test here, because the loop below goes through this pointer.
  ASSERT_NE(rb, nullptr);
  for (const char* f : {"bodyType", "gravityScale", "velocity", "freezePositionX",
                        "freezePositionY", "freezeRotation", "mass"})
    EXPECT_NE(rb->find_field(f), nullptr) << f;
  // The parsed result is the enum's number, so reordering RigidbodyType2D would break this line.
  EXPECT_EQ(game.types().find_enum(typeid(RigidbodyType2D))->parse("Kinematic"), 1);
  for (const char* f : {"isTrigger", "offset", "size"})
    EXPECT_NE(game.types().find("BoxCollider2D")->find_field(f), nullptr) << f;
  for (const char* f : {"isTrigger", "offset", "radius"})
    EXPECT_NE(game.types().find("CircleCollider2D")->find_field(f), nullptr) << f;
  for (const char* f : {"isTrigger", "center", "size"})
    EXPECT_NE(game.types().find("BoxCollider")->find_field(f), nullptr) << f;
  for (const char* f : {"useGravity", "isKinematic", "velocity"})
    EXPECT_NE(game.types().find("Rigidbody")->find_field(f), nullptr) << f;
}

TEST_F(Bodies, CloneKeepsTheBodysSettingsAndVelocity) {
  auto& rb = body("Original");
  rb.body_type = RigidbodyType2D::Kinematic;
  rb.set_velocity({1, 0});
  // Lets the original run first, so the copy is taken from a body already in motion.
  game.advance(0.1);
  Object& copy = game.world().clone(rb.object());
  auto* crb = copy.get_component<Rigidbody2D>();
  ASSERT_NE(crb, nullptr);
  EXPECT_EQ(crb->body_type, RigidbodyType2D::Kinematic);
  EXPECT_EQ(crb->velocity(), (Vec2{1, 0}));
  // Measured from the copy's own start, so the check does not depend on where clone() puts it.
  const float x = copy.position().x;
  game.advance(0.5);
  EXPECT_NEAR(copy.position().x, x + 0.5f, 0.02);
}

}  // namespace
