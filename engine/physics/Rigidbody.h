// Rigidbody: the simple 3D body. Physics3D moves it by its velocity every fixed step, pulls it
// down when it uses gravity and turns pushes into velocity; kinematic bodies stay where game code
// puts them. No rotation and no collisions: objects fall through each other.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Physics3D;
class TypeRegistry;

class Rigidbody : public Component {
 public:
  bool use_gravity = true;
  bool is_kinematic = false;
  Vec3 velocity;  // units per second
  float mass = 1;

  // Takes effect at the next fixed step: Force and Acceleration over that step's duration
  // (Force divided by the mass), Impulse as force / mass, VelocityChange as given.
  void add_force(Vec3 force, ForceMode mode = ForceMode::Force);

  void awake() override;
  void on_destroy() override;
  void write_state(nlohmann::json& out) const override;

  // "Rigidbody": useGravity, isKinematic, velocity, mass.
  static void register_type(TypeRegistry& types);

 private:
  friend class Physics3D;
  Physics3D* physics_ = nullptr;
  Vec3 pending_acceleration_;  // times the step's duration
  Vec3 pending_velocity_change_;
};

}  // namespace engine
