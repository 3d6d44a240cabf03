// Pointer hit testing over 2D colliders: shape, offset, rotation and scale, enabled state, and
// which of several overlapping colliders is on top.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/input/Install.h"
#include "engine/render/Camera.h"
#include "engine/render/Install.h"
#include "engine/render/SpriteRenderer.h"

using engine::Object;
using engine::Vec2;
using test::Body;
using test::Shape;

namespace {

struct HitTest : test::PhysicsTest {};

// No step runs between building the shapes and asking, so the query has to work from the current
// components and transforms.
TEST_F(HitTest, PointsInsideAndOutsideShapes) {
  Object& box = make("Box", {0, 0}, false, Body::None);
  auto* bc = box.get_component<engine::BoxCollider2D>();
  bc->size = {2, 1};
  bc->offset = {1, 0};  // spans x 0..2, y -0.5..0.5
  Object& ring = make("Ring", {10, 0}, true, Body::Kinematic, Shape::Circle);
  ring.set_local_scale({2, 1, 1});  // radius 0.5 grows by the larger scale: 1
  struct Case {
    Vec2 p;
    const char* hit;
  };
  // The misses are picked to catch shortcuts. (-0.1, 0) would hit if the offset were ignored, and
  // (10.8, 0.8) lies within the circle's bounding square but about 1.13 from its centre, outside
  // radius 1. (10, 0.95) is hit only if the scale is applied. Ring is a trigger, so triggers count
  // as targets too.
  const Case cases[] = {
      {{0.1f, 0}, "Box"},   {{1.9f, 0.4f}, "Box"}, {{-0.1f, 0}, nullptr},
      {{1, 0.6f}, nullptr}, {{10, 0.95f}, "Ring"}, {{10.8f, 0.8f}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.p.x) + "," + std::to_string(c.p.y));
    Object* o = physics->topmost_collider_at(c.p);
    EXPECT_EQ(o ? o->name() : std::string("none"), c.hit ? c.hit : "none");
  }
}

TEST_F(HitTest, RotationTurnsTheBoxWithoutAStep) {
  Object& bar = make("Bar", {0, 0}, false, Body::None);
  bar.get_component<engine::BoxCollider2D>()->size = {4, 0.2f};
  EXPECT_EQ(physics->topmost_collider_at({1.5f, 0}), &bar);
  // The bar now covers x -0.1..0.1 and y -2..2, so the two points swap their answers.
  bar.set_local_rotation({0, 0, 90});
  EXPECT_EQ(physics->topmost_collider_at({1.5f, 0}), nullptr);
  EXPECT_EQ(physics->topmost_collider_at({0, 1.5f}), &bar);
}

TEST_F(HitTest, DisabledAndInactiveCollidersAreNotHit) {
  Object& a = make("A", {0, 0}, false, Body::None);
  a.get_component<engine::BoxCollider2D>()->set_enabled(false);
  EXPECT_EQ(physics->topmost_collider_at({0, 0}), nullptr);
  a.get_component<engine::BoxCollider2D>()->set_enabled(true);
  a.set_active(false);
  EXPECT_EQ(physics->topmost_collider_at({0, 0}), nullptr);
  // The collider's own enabled flag was restored earlier, so the object's active state alone
  // decides here.
  a.set_active(true);
  EXPECT_EQ(physics->topmost_collider_at({0, 0}), &a);
}

TEST_F(HitTest, NearestWinsAmongEqualSortingOrders) {
  Object& back = make("Back", {0, 0}, false, Body::None);
  Object& front = make("Front", {0.2f, 0}, true, Body::None);
  Object& behind = make("Behind", {-0.2f, 0}, false, Body::None);
  // A smaller z is nearer. All three boxes cover the origin and none has a sprite, so depth alone
  // picks Front at -1, and Back at 1 once Front has moved to 2.
  back.set_position({0, 0, 1});
  front.set_position({0.2f, 0, -1});
  behind.set_position({-0.2f, 0, 5});
  EXPECT_EQ(physics->topmost_collider_at({0, 0}), &front);
  front.set_position({0.2f, 0, 2});
  EXPECT_EQ(physics->topmost_collider_at({0, 0}), &back);
}

TEST_F(HitTest, HighestSortingOrderWinsOverNearer) {
  // The fixture installs only physics, so the sprite type is registered here before it is used.
  game.types().add<engine::SpriteRenderer>("SpriteRenderer");
  Object& near = make("Near", {0, 0}, false, Body::None);
  Object& raised = make("Raised", {0.1f, 0}, false, Body::None);
  near.set_position({0, 0, -5});
  near.add_component<engine::SpriteRenderer>().set_sorting_order(10);
  // Order 2000 beats 10 although Near is 5 units closer. With order 0, Raised loses on both
  // counts.
  raised.add_component<engine::SpriteRenderer>().set_sorting_order(2000);
  EXPECT_EQ(physics->topmost_collider_at({0.05f, 0}), &raised);
  raised.get_component<engine::SpriteRenderer>()->set_sorting_order(0);
  EXPECT_EQ(physics->topmost_collider_at({0.05f, 0}), &near);
}

// Unlike ContactLog, this writes without checking for null, so journal has to be set before a
// pointer event arrives.
struct PointerLog : engine::Component {
  std::vector<std::string>* journal = nullptr;
  void on_pointer_down() override { journal->push_back(object().name() + ".down"); }
  void on_pointer_up() override { journal->push_back(object().name() + ".up"); }
};

TEST(PointerRouting, PointerReachesTheColliderUnderItWhicheverModuleIsInstalledFirst) {
  // Hit testing joins the two modules, and the link must form whichever one is installed last.
  for (const bool input_first : {true, false}) {
    SCOPED_TRACE(input_first ? "input first" : "physics first");
    engine::Game game;
    game.log().set_stderr(false);
    if (input_first) engine::install_input(game);
    engine::install_physics(game);
    if (!input_first) engine::install_input(game);
    engine::register_render_types(game.types());
    game.types().add<PointerLog>("PointerLog");
    std::vector<std::string> journal;
    Object& cam = game.world().create("Main Camera");
    auto& camera = cam.add_component<engine::Camera>();
    for (const char* name : {"Left", "Right"}) {
      Object& part = game.world().create(name);
      // The unit boxes cover x -2.5..-1.5 and 1.5..2.5, which leaves a gap around x = 0.
      part.set_position({name[0] == 'L' ? -2.0f : 2.0f, 1, 0});
      part.add_component<engine::BoxCollider2D>();
      part.add_component<PointerLog>().journal = &journal;
    }
    auto* input = game.subsystem<engine::Input>();
    // Pointer events are in screen coordinates, so the world point inside Right goes through the
    // camera first.
    const Vec2 at = camera.world_to_screen({2.2f, 0.8f, 0});
    input->queue_pointer_down(at);
    input->queue_pointer_up(at);
    game.step();
    // This press hits no collider, so the journal must still hold just the two lines from Right.
    input->queue_pointer_down(camera.world_to_screen({0, 1, 0}));  // between the two
    game.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"Right.down", "Right.up"}));
  }
}

}  // namespace
