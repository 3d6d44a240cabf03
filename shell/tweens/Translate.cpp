#include "shell/tweens/Translate.h"

#include <cmath>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"

namespace {

// The object's own x axis in world space: its rotation alone, as the engine composes Euler
// angles (z, then x, then y). Scale is left out on purpose, so a sprite mirrored with a
// negative x scale still scrolls the way it faces in the scene, at the speed it was given.
engine::Vec3 local_x_axis(engine::Vec3 euler) {
  const float x = euler.x * engine::kDegToRad, y = euler.y * engine::kDegToRad;
  const float z = euler.z * engine::kDegToRad;
  const float cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y);
  const float cz = std::cos(z), sz = std::sin(z);
  return {cy * cz + sy * sx * sz, cx * sz, -sy * cz + cy * sx * sz};
}

}  // namespace

void Translate::start() {
  invoke("Wait", kLifetime);
}

void Translate::update() {
  const float step = Speed * game().clock().delta_time();
  if (step == 0) return;
  engine::Object& o = object();
  o.set_position(o.position() + local_x_axis(o.rotation()) * step);
}

void Translate::Wait() {
  game().world().destroy(object());
}

void Translate::register_type(engine::TypeRegistry& types) {
  types.add<Translate>("Translate").field("Speed", &Translate::Speed).op("Wait", &Translate::Wait);
}
