// 2D contacts: which pairs report a trigger or a collision begin, once per overlap, and what
// happens when callbacks disable or destroy colliders.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/LogLines.h"

using engine::Object;
using engine::Vec2;
using test::Body;
using test::Shape;

namespace {

using Lines = std::vector<std::string>;

struct PairCase {
  bool a_trigger;
  Body a_body;
  bool b_trigger;
  Body b_body;
  const char* expected;  // "trigger", "collision" or "none", for both sides
  Shape b_shape = Shape::Box;
};

struct Contacts : test::PhysicsTest {};

TEST(ContactTable, BeginForEveryKindOfPair) {
  const PairCase cases[] = {
      // A dragged part (collider, no body) over a slot (trigger with a kinematic body) and the
      // reverse: Box2D pairs neither, the bridge must.
      {false, Body::None, true, Body::Kinematic, "trigger"},
      {true, Body::None, false, Body::Kinematic, "trigger"},
      {true, Body::None, true, Body::Kinematic, "trigger"},
      {true, Body::None, false, Body::Static, "trigger"},
      {true, Body::Static, false, Body::Static, "trigger"},
      {true, Body::Kinematic, false, Body::Kinematic, "trigger"},
      {true, Body::Kinematic, false, Body::Static, "trigger", Shape::Circle},
      {true, Body::Dynamic, false, Body::None, "trigger"},
      {false, Body::Dynamic, true, Body::None, "trigger", Shape::Circle},
      {true, Body::Dynamic, true, Body::Dynamic, "trigger"},
      // No body on either side: nothing, trigger or not.
      {true, Body::None, false, Body::None, "none"},
      {true, Body::None, true, Body::None, "none"},
      {false, Body::None, false, Body::None, "none"},
      // Solid pairs need a dynamic body.
      {false, Body::Dynamic, false, Body::None, "collision"},
      {false, Body::Dynamic, false, Body::Static, "collision", Shape::Circle},
      {false, Body::Dynamic, false, Body::Kinematic, "collision"},
      {false, Body::Dynamic, false, Body::Dynamic, "collision"},
      {false, Body::Static, false, Body::None, "none"},
      {false, Body::Kinematic, false, Body::Static, "none"},
      {false, Body::Kinematic, false, Body::Kinematic, "none"},
      {false, Body::Kinematic, false, Body::None, "none"},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(std::string(c.a_trigger ? "trigger " : "solid ") + body_name(c.a_body) + " vs " +
                 (c.b_trigger ? "trigger " : "solid ") + body_name(c.b_body));
    test::PhysicsScene t;
    t.make("A", {0, 0}, c.a_trigger, c.a_body);
    Object& b = t.make("B", {3, 0}, c.b_trigger, c.b_body, c.b_shape);
    t.game.advance(0.1);
    EXPECT_TRUE(t.take().empty());
    t.move(b, {0.6f, 0.2f});  // by the transform, as a drag or a tween would
    t.game.advance(0.2);
    const std::string kind = c.expected;
    const Lines expected =
        kind == "none" ? Lines{} : Lines{"A." + kind + "(B)", "B." + kind + "(A)"};
    Lines got = t.take();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
  }
}

TEST_F(Contacts, ContactReachesTheBodyObjectOfAChildColliderToo) {
  Object& robot = game.world().create("Robot");
  auto& rb = robot.add_component<engine::Rigidbody2D>();
  rb.gravity_scale = 0;
  log_on(robot);
  Object& feet = game.world().create("Feet", &robot);
  feet.set_local_position({0, -1, 0});
  feet.add_component<engine::BoxCollider2D>();
  log_on(feet);
  make("Coin", {0, -1.2f}, true, Body::None);
  Object& ground = make("Ground", {0, -1.5f}, false, Body::None);
  ground.get_component<engine::BoxCollider2D>()->size = {10, 0.2f};
  game.advance(0.1);
  Lines got = take();
  std::sort(got.begin(), got.end());
  // A trigger names the other collider's object; a collision names the other body's object.
  EXPECT_EQ(got,
            (Lines{"Coin.trigger(Feet)", "Feet.collision(Ground)", "Feet.trigger(Coin)",
                   "Ground.collision(Robot)", "Robot.collision(Ground)", "Robot.trigger(Coin)"}));
}

TEST_F(Contacts, CollidersOfOneBodyNeverTouchEachOther) {
  Object& robot = game.world().create("Robot");
  robot.add_component<engine::Rigidbody2D>().gravity_scale = 0;
  robot.add_component<engine::BoxCollider2D>().is_trigger = true;
  Object& arm = game.world().create("Arm", &robot);
  arm.add_component<engine::CircleCollider2D>();
  log_on(robot);
  log_on(arm);
  game.advance(0.2);
  EXPECT_TRUE(take().empty());
}

TEST_F(Contacts, BeginIsReportedOncePerOverlapAndAgainAfterSeparating) {
  make("Slot", {0, 0}, true, Body::Kinematic);
  Object& part = make("Part", {4, 0}, false, Body::None);
  game.advance(0.1);
  for (float x = 3; x >= 0; x -= 0.25f) {  // dragged across the slot, a frame per step
    move(part, {x, 0});
    game.step();
  }
  game.advance(0.5);
  EXPECT_EQ(take(), (Lines{"Slot.trigger(Part)", "Part.trigger(Slot)"}));
  move(part, {4, 0});
  game.advance(0.1);
  EXPECT_TRUE(take().empty());
  move(part, {0.2f, 0});
  game.advance(0.1);
  EXPECT_EQ(take(), (Lines{"Slot.trigger(Part)", "Part.trigger(Slot)"}));
}

TEST_F(Contacts, RestingCollisionBeginsOnce) {
  Object& ground = make("Ground", {0, 0}, false, Body::None);
  ground.get_component<engine::BoxCollider2D>()->size = {20, 1};
  Object& box = make("Box", {0, 2}, false, Body::Dynamic);
  box.get_component<engine::Rigidbody2D>()->gravity_scale = 1;
  game.advance(3);  // falls, lands, rests
  Lines got = take();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (Lines{"Box.collision(Ground)", "Ground.collision(Box)"}));
  EXPECT_NEAR(box.position().y, 1, 0.05);
}

TEST_F(Contacts, ScaleGrowsTheCollider) {
  make("Slot", {0, 0}, true, Body::Kinematic);
  Object& part = make("Part", {2, 0}, false, Body::None);
  game.advance(0.1);
  EXPECT_TRUE(take().empty());      // unit boxes 2 apart
  part.set_local_scale({4, 4, 1});  // now reaches from 0 to 4
  game.advance(0.1);
  EXPECT_EQ(take(), (Lines{"Slot.trigger(Part)", "Part.trigger(Slot)"}));
}

TEST_F(Contacts, DisabledOrInactiveCollidersReportNothingUntilBackOn) {
  Object& slot = make("Slot", {0, 0}, true, Body::Kinematic);
  Object& part = make("Part", {3, 0}, false, Body::None);
  auto* collider = slot.get_component<engine::BoxCollider2D>();
  collider->set_enabled(false);
  game.advance(0.1);
  move(part, {0.3f, 0});
  game.advance(0.2);
  EXPECT_TRUE(take().empty());
  EXPECT_FALSE(collider->has_fixture());
  // Turned back on while overlapping: the overlap begins then.
  collider->set_enabled(true);
  game.advance(0.1);
  EXPECT_EQ(take(), (Lines{"Slot.trigger(Part)", "Part.trigger(Slot)"}));
  part.set_active(false);
  move(part, {3, 0});
  game.advance(0.1);
  move(part, {0.3f, 0});
  game.advance(0.1);
  EXPECT_TRUE(take().empty());
  part.set_active(true);
  game.advance(0.1);
  EXPECT_EQ(take(), (Lines{"Slot.trigger(Part)", "Part.trigger(Slot)"}));
}

TEST_F(Contacts, ColliderDisabledByAnEarlierCallbackOfTheSameStepReportsNothing) {
  // A robot runs into two hurdles in one step; the first hit switches the second off.
  Object& robot = make("Robot", {3, 0}, false, Body::Kinematic);
  Object& h1 = make("H1", {0, 0.1f}, true, Body::None);
  Object& h2 = make("H2", {0, -0.1f}, true, Body::None);
  robot.get_component<test::ContactLog>()->on_trigger = [&](Object& other) {
    if (&other == &h1) h2.get_component<engine::BoxCollider2D>()->set_enabled(false);
    if (&other == &h2) h1.get_component<engine::BoxCollider2D>()->set_enabled(false);
  };
  game.advance(0.1);
  move(robot, {0, 0});
  game.advance(0.1);
  // The second pair was silenced by the first one's callback.
  EXPECT_EQ(take(), (Lines{"H1.trigger(Robot)", "Robot.trigger(H1)"}));
}

TEST_F(Contacts, DestroyingCollidersAndBodiesInCallbacksIsSafe) {
  // The slot pattern: on the matching part, the slot removes its own collider and body and
  // hides the part; another part touching the same pair in that step must not crash anything.
  Object& slot = make("Slot", {0, 0}, true, Body::Kinematic);
  Object& part = make("Part", {3, 0}, false, Body::None);
  Object& other = make("Other", {3, 0}, false, Body::None);
  slot.get_component<test::ContactLog>()->on_trigger = [&](Object& o) {
    if (&o != &part) return;
    game.world().destroy(*slot.get_component<engine::BoxCollider2D>());
    game.world().destroy(*slot.get_component<engine::Rigidbody2D>());
    game.world().destroy(*other.get_component<engine::BoxCollider2D>());
    part.set_active(false);
  };
  game.advance(0.1);
  const int bodies_before = physics->box2d_body_count();
  move(part, {0.2f, 0});
  move(other, {-0.2f, 0});
  game.advance(0.1);
  const Lines first = take();
  EXPECT_NE(std::find(first.begin(), first.end(), "Slot.trigger(Part)"), first.end());
  EXPECT_EQ(std::find(first.begin(), first.end(), "Part.trigger(Slot)"), first.end());
  // The slot's body and the static bodies of Other (destroyed) and Part (inactive) are gone.
  EXPECT_EQ(physics->box2d_body_count(), bodies_before - 3);
  EXPECT_EQ(slot.get_component<engine::Rigidbody2D>(), nullptr);
  // The slot can never fire again.
  Object& late = make("Part", {3, 0}, false, Body::None);
  game.advance(0.1);
  move(late, {0, 0});
  move(other, {3, 0});
  game.advance(0.1);
  move(other, {0, 0});
  game.advance(0.1);
  EXPECT_TRUE(take().empty());
}

TEST(ContactCallbacks, DestroyingTheOtherObjectStopsItsLaterReports) {
  // A coin collected by the first of two overlapping robots is gone for the second, whichever
  // side of the pairs carries the trigger.
  for (const bool robots_are_triggers : {false, true}) {
    SCOPED_TRACE(robots_are_triggers ? "trigger robots" : "trigger coin");
    test::PhysicsScene s;
    Object& coin = s.make("Coin", {0, 0}, !robots_are_triggers, Body::None);
    coin.get_component<engine::BoxCollider2D>()->size = {1, 3};  // the robots miss each other
    Object& r1 = s.make("R1", {3, 0.8f}, robots_are_triggers, Body::Kinematic);
    Object& r2 = s.make("R2", {3, -0.8f}, robots_are_triggers, Body::Kinematic);
    auto collect = [&](Object& o) {
      if (&o == &coin) s.game.world().destroy(coin);
    };
    r1.get_component<test::ContactLog>()->on_trigger = collect;
    r2.get_component<test::ContactLog>()->on_trigger = collect;
    s.game.advance(0.1);
    s.move(r1, {0, 0.8f});
    s.move(r2, {0, -0.8f});
    s.game.advance(0.1);
    const Lines got = s.take();
    EXPECT_EQ(std::count_if(got.begin(), got.end(),
                            [](const std::string& l) { return l.rfind("R", 0) == 0; }),
              1);
    EXPECT_EQ(s.game.world().find("Coin"), nullptr);
  }
}

TEST_F(Contacts, ExceptionInACallbackIsLoggedAndTheOtherSideStillHears) {
  Object& slot = make("Slot", {0, 0}, true, Body::Kinematic);
  make("Part", {3, 0}, false, Body::None);
  slot.get_component<test::ContactLog>()->on_trigger = [](Object&) {
    throw std::runtime_error("boom");
  };
  game.advance(0.1);
  move(*game.world().find("Part"), {0, 0});
  game.advance(0.1);
  EXPECT_EQ(take(), (Lines{"Slot.trigger(Part)", "Part.trigger(Slot)"}));
  EXPECT_GT(test::count_lines(game.log(), "ContactLog.OnTriggerEnter2D on /Slot: boom"), 0u);
}

TEST_F(Contacts, ClonedSectionCarriesWorkingColliders) {
  // Track sections are clones of a template holding coins; their colliders work like any other.
  auto section = game.world().make_detached("Section");
  auto coin = game.world().make_detached("Coin");
  coin->add_component<engine::BoxCollider2D>().is_trigger = true;
  log_on(*coin);
  section->add_child(std::move(coin));
  Object& tmpl = game.world().add_template(std::move(section));
  make("Robot", {0, 0}, false, Body::Dynamic);
  Object& clone = game.world().clone(tmpl);
  clone.set_position({0.3f, 0, 0});
  clone.find_child("Coin")->get_component<test::ContactLog>()->journal = &journal;
  game.advance(0.1);
  EXPECT_EQ(take(), (Lines{"Coin.trigger(Robot)", "Robot.trigger(Coin)"}));
}

}  // namespace
