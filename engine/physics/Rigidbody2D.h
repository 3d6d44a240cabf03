// Rigidbody2D: puts an object and the colliders below it under the 2D simulation. Dynamic bodies
// fall and are pushed, kinematic ones move at their velocity, static ones stay where their
// transform puts them. Moving the transform from game code teleports the body.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;

namespace engine {

class Physics2D;
class TypeRegistry;

class Rigidbody2D : public Component {
 public:
  RigidbodyType2D body_type = RigidbodyType2D::Dynamic;
  float gravity_scale = 1;
  bool freeze_position_x = false;
  bool freeze_position_y = false;
  bool freeze_rotation = false;
  float mass = 1;  // kilograms, whatever the size of the colliders

  // Units per second; read from the simulation once it has the body.
  Vec2 velocity() const;
  void set_velocity(Vec2 v);
  // Degrees per second, counter-clockwise.
  float angular_velocity() const;
  void set_angular_velocity(float degrees_per_second);
  // Force: acts during the next simulation step only (call it every frame to keep pushing).
  // Impulse: changes the velocity at once by impulse / mass. Only dynamic bodies respond.
  void add_force(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

  bool registered() const { return physics_ != nullptr; }
  bool simulated() const { return body_ != nullptr; }

  void awake() override;
  void on_destroy() override;
  void write_state(nlohmann::json& out) const override;

  // "Rigidbody2D": bodyType, gravityScale, velocity, freezePositionX/Y, freezeRotation, mass.
  static void register_type(TypeRegistry& types);

 private:
  friend class Physics2D;

  Vec2 velocity_;               // the field; mirrors the body after every step
  float angular_velocity_ = 0;  // degrees per second
  Vec2 pending_force_;          // given before the body existed

  Physics2D* physics_ = nullptr;
  b2Body* body_ = nullptr;
  // Where the bridge last put the transform; anything else means game code moved it.
  Vec2 synced_position_;
  float synced_angle_ = 0;  // degrees
  Vec2 pre_step_position_;
  float pre_step_angle_ = 0;  // radians
  float applied_mass_ = -1;
  bool mass_dirty_ = true;
};

}  // namespace engine
