/*
 * Gives game code one view of a 2D body whether or not Box2D has built it yet. Until Physics2D
 * creates the body, velocities and pushes gather in this component's own fields; afterwards calls
 * go straight to Box2D, and Physics2D copies the resulting velocities back after a step. Angular
 * velocity is in degrees here and in radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Physics2D.h"

namespace engine {

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return velocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::set_velocity(Vec2 v) {
  // Stored even without a body, since create_body starts the new Box2D body from this value.
  velocity_ = v;
  if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angular_velocity() const {
  return body_ ? body_->GetAngularVelocity() * kRadToDeg : angular_velocity_;
}

void Rigidbody2D::set_angular_velocity(float degrees_per_second) {
  angular_velocity_ = degrees_per_second;
  if (body_) body_->SetAngularVelocity(degrees_per_second * kDegToRad);
}

void Rigidbody2D::add_force(Vec2 force, ForceMode2D mode) {
  // sync_bodies applies the stored force once the body exists. An impulse changes velocity_ at
  // once: 6 on mass 2 adds 3. Kinematic and static bodies take no impulse, as in Box2D.
  if (!body_) {
    if (mode == ForceMode2D::Force)
      pending_force_ = pending_force_ + force;
    else if (body_type == RigidbodyType2D::Dynamic && mass > 0)
      velocity_ = velocity_ + force * (1 / mass);
    return;
  }
  // Box2D keeps forces until the end of the next step, and applies impulses to the velocity.
  if (mode == ForceMode2D::Force)
    body_->ApplyForceToCenter({force.x, force.y}, true);
  else
    body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
}

void Rigidbody2D::awake() {
  game().require<Physics2D>().add_body(*this);
}

void Rigidbody2D::on_destroy() {
  if (physics_) physics_->remove_body(*this);
}

void Rigidbody2D::write_state(nlohmann::json& out) const {
  const Vec2 v = velocity();
  out["velocity"] = {v.x, v.y};
}

void Rigidbody2D::register_type(TypeRegistry& types) {
  if (!types.find_enum(typeid(RigidbodyType2D)))
    types.enumeration<RigidbodyType2D>("RigidbodyType2D",
                                       {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});
  // The velocity entry writes velocity_ directly, so a value loaded before the body exists becomes
  // its starting velocity.
  types.add<Rigidbody2D>("Rigidbody2D")
      .field("bodyType", &Rigidbody2D::body_type)
      .field("gravityScale", &Rigidbody2D::gravity_scale)
      .field("velocity", &Rigidbody2D::velocity_)
      .field("freezePositionX", &Rigidbody2D::freeze_position_x)
      .field("freezePositionY", &Rigidbody2D::freeze_position_y)
      .field("freezeRotation", &Rigidbody2D::freeze_rotation)
      .field("mass", &Rigidbody2D::mass);
}

}  // namespace engine
