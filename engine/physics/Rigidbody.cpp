/*
 * Collects pushes on a 3D body and leaves the motion to Physics3D. add_force only adds to two
 * running sums, one to be scaled by the step's duration and one not, and the next integrate spends
 * both.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Physics3D.h"

namespace engine {

void Rigidbody::add_force(Vec3 force, ForceMode mode) {
  // The floor keeps a mass of 0 from dividing by zero. A force of 10 on mass 2 adds an
  // acceleration of 5, which is 0.1 of velocity over a 0.02 step.
  const float inverse_mass = 1 / std::max(mass, 1e-4f);
  switch (mode) {
    case ForceMode::Force:
      pending_acceleration_ = pending_acceleration_ + force * inverse_mass;
      break;
    case ForceMode::Acceleration:
      pending_acceleration_ = pending_acceleration_ + force;
      break;
    case ForceMode::Impulse:
      pending_velocity_change_ = pending_velocity_change_ + force * inverse_mass;
      break;
    case ForceMode::VelocityChange:
      pending_velocity_change_ = pending_velocity_change_ + force;
      break;
  }
}

void Rigidbody::awake() {
  game().require<Physics3D>().add_body(*this);
}

void Rigidbody::on_destroy() {
  if (physics_) physics_->remove_body(*this);
}

void Rigidbody::write_state(nlohmann::json& out) const {
  out["velocity"] = {velocity.x, velocity.y, velocity.z};
}

void Rigidbody::register_type(TypeRegistry& types) {
  types.add<Rigidbody>("Rigidbody")
      .field("useGravity", &Rigidbody::use_gravity)
      .field("isKinematic", &Rigidbody::is_kinematic)
      .field("velocity", &Rigidbody::velocity)
      .field("mass", &Rigidbody::mass);
}

}  // namespace engine
