// Physics3D: the small 3D side of the physics module. Each fixed step it moves every Rigidbody
// by gravity, pushes and velocity, then reports BoxCollider trigger overlaps that began (a
// trigger on one side, a Rigidbody on at least one) with on_trigger_enter to both objects.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/Contacts.h"

namespace engine {

class BoxCollider;
class Game;
class Rigidbody;

class Physics3D : public Subsystem {
 public:
  static constexpr ServiceInfo kService{"engine::Physics3D", "engine::install_physics(game)"};

  static constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

  explicit Physics3D(Game& game) : game_(game) {}

  Vec3 gravity() const { return gravity_; }
  void set_gravity(Vec3 g) { gravity_ = g; }

  void fixed_step(double dt) override;

  // Registration, by the components themselves when they wake and when they are destroyed.
  void add_collider(BoxCollider& c);
  void remove_collider(BoxCollider& c);
  void add_body(Rigidbody& rb);
  void remove_body(Rigidbody& rb);

  std::size_t overlapping_count() const { return overlapping_.count(); }

 private:
  void integrate(float dt);
  void find_overlaps();

  Game& game_;
  Vec3 gravity_ = kDefaultGravity;
  std::vector<Rigidbody*> bodies_;
  std::vector<BoxCollider*> colliders_;
  ContactPairs overlapping_;
  ContactQueue queued_;
  uint32_t next_id_ = 1;
};

}  // namespace engine
