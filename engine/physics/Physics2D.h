// Physics2D: the bridge between scene objects and a Box2D 2.4 world, and the module's service.
// Each fixed step it brings Box2D up to date with the transforms and components, steps, writes
// the simulated bodies back to their objects, then reports the contacts that began (see
// ContactTracker2D). It also answers which collider lies under a point, for pointer input.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/ContactTracker2D.h"

class b2Body;
class b2World;

namespace engine {

class Collider2D;
class Game;
class Object;
class Rigidbody2D;

class Physics2D : public Subsystem {
 public:
  static constexpr ServiceInfo kService{"engine::Physics2D", "engine::install_physics(game)"};

  static constexpr Vec2 kDefaultGravity{0, -9.81f};
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;
  // Friction of every fixture: the engine's default material.
  static constexpr float kFriction = 0.4f;

  explicit Physics2D(Game& game);
  ~Physics2D() override;

  Vec2 gravity() const;
  void set_gravity(Vec2 g);

  void fixed_step(double dt) override;
  // Joins the input module as its collider hit tester as soon as both exist, so the order in
  // which the modules are installed does not matter.
  void input() override;

  // The object of the topmost enabled collider containing the point: highest SpriteRenderer
  // sortingOrder (0 without one), then nearest (smallest z), then the newest collider. Works from
  // the transforms as they are now, whether or not a step has run since they changed.
  Object* topmost_collider_at(Vec2 world_point) const;
  // Registers topmost_collider_at with the input module (priority 10, after the user interface),
  // converting screen points through the main camera. False while the input or the render
  // module is not installed in this Game.
  bool add_hit_tester();

  // Registration, by the components themselves when they wake and when they are destroyed.
  void add_collider(Collider2D& c);
  void remove_collider(Collider2D& c);
  void add_body(Rigidbody2D& rb);
  void remove_body(Rigidbody2D& rb);

  // What Box2D holds now, for tests and diagnostics.
  int box2d_body_count() const;
  int box2d_fixture_count() const;
  const ContactTracker2D& contacts() const { return contacts_; }

 private:
  void sync_bodies();
  void sync_colliders();
  void sync_collider(Collider2D& c);
  void apply_masses();
  void write_back();
  void create_body(Rigidbody2D& rb);
  void drop_fixture(Collider2D& c);
  void drop_own_body(Collider2D& c);

  Game& game_;
  std::unique_ptr<b2World> world_;
  std::vector<Collider2D*> colliders_;  // registration order: contacts are found in this order
  std::vector<Rigidbody2D*> bodies_;
  ContactTracker2D contacts_;
  uint32_t next_id_ = 1;
  bool hit_tester_added_ = false;
};

}  // namespace engine
