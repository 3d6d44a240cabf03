// A headless game with the physics module installed, builders for objects with colliders and
// bodies, and a component that writes every contact it hears of into a shared journal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Install.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics3D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Rigidbody2D.h"

namespace test {

// Journal lines: "<self>.trigger(<other>)", "<self>.collision(<other>)", "<self>.trigger3d(..)".
class ContactLog : public engine::Component {
 public:
  std::vector<std::string>* journal = nullptr;
  // Runs after a trigger line (2D or 3D) is written.
  std::function<void(engine::Object& other)> on_trigger;

  void on_trigger_enter_2d(engine::Object& other) override {
    note("trigger", other);
    if (on_trigger) on_trigger(other);
  }
  void on_collision_enter_2d(engine::Object& other) override { note("collision", other); }
  void on_trigger_enter(engine::Object& other) override {
    note("trigger3d", other);
    if (on_trigger) on_trigger(other);
  }

 private:
  void note(const char* what, engine::Object& other) {
    if (journal) journal->push_back(object().name() + "." + what + "(" + other.name() + ")");
  }
};

enum class Shape { Box, Circle };
enum class Body { None, Static, Kinematic, Dynamic };

inline const char* body_name(Body b) {
  switch (b) {
    case Body::None:
      return "no body";
    case Body::Static:
      return "static";
    case Body::Kinematic:
      return "kinematic";
    case Body::Dynamic:
      return "dynamic";
  }
  return "?";
}

// One game per scene, so a table of cases can make a fresh one per row.
struct PhysicsScene {
  engine::Game game;
  engine::Physics2D* physics = nullptr;
  engine::Physics3D* physics3d = nullptr;
  std::vector<std::string> journal;

  PhysicsScene() {
    game.log().set_stderr(false);
    engine::install_physics(game);
    game.types().add<ContactLog>("ContactLog");
    physics = game.subsystem<engine::Physics2D>();
    physics3d = game.subsystem<engine::Physics3D>();
  }

  std::vector<std::string> take() { return std::exchange(journal, {}); }

  ContactLog& log_on(engine::Object& o) {
    auto& l = o.add_component<ContactLog>();
    l.journal = &journal;
    return l;
  }

  // An object at `pos` with a unit collider (box 1 x 1, circle radius 0.5) and a body that
  // stays put unless moved: dynamic bodies get no gravity here.
  engine::Object& make(const std::string& name, engine::Vec2 pos, bool trigger, Body body,
                       Shape shape = Shape::Box) {
    engine::Object& o = game.world().create(name);
    o.set_position({pos.x, pos.y, 0});
    if (shape == Shape::Box)
      o.add_component<engine::BoxCollider2D>().is_trigger = trigger;
    else
      o.add_component<engine::CircleCollider2D>().is_trigger = trigger;
    if (body != Body::None) {
      auto& rb = o.add_component<engine::Rigidbody2D>();
      rb.body_type = body == Body::Static      ? engine::RigidbodyType2D::Static
                     : body == Body::Kinematic ? engine::RigidbodyType2D::Kinematic
                                               : engine::RigidbodyType2D::Dynamic;
      rb.gravity_scale = 0;
    }
    log_on(o);
    return o;
  }

  void move(engine::Object& o, engine::Vec2 p) { o.set_position({p.x, p.y, o.position().z}); }
};

struct PhysicsTest : ::testing::Test, PhysicsScene {};

}  // namespace test
