/*
 * Holds what the 2D colliders share: joining Physics2D on waking and leaving it on destruction,
 * the search for the carrying body, the point test on a world shape, and the comparison of two
 * fixture keys.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// Shapes are rebuilt only when they really changed: the transform round trip through degrees
// and Box2D's floats leaves noise far below this.
bool close(float a, float b) {
  // The slack is relative above 1 and fixed below it: about 0.01 at 1000, but 0.00001 near zero.
  return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b)));
}

}  // namespace

bool ColliderShape2D::contains(Vec2 p) const {
  const Vec2 d = p - center;
  if (kind == Kind::Circle) return d.x * d.x + d.y * d.y <= radius * radius;
  // Turning the point back by the box's angle lets it be compared along the box's own axes: at 90
  // degrees, d = (0, 2) becomes (2, 0).
  const float a = -angle * kDegToRad;
  const float c = std::cos(a), s = std::sin(a);
  const float lx = c * d.x - s * d.y, ly = s * d.x + c * d.y;
  return std::fabs(lx) <= half_extents.x && std::fabs(ly) <= half_extents.y;
}

bool Collider2D::FixtureKey::same(const FixtureKey& o) const {
  return kind == o.kind && sensor == o.sensor && host == o.host && close(cx, o.cx) &&
         close(cy, o.cy) && close(angle, o.angle) && close(hx, o.hx) && close(hy, o.hy) &&
         close(radius, o.radius);
}

Rigidbody2D* Collider2D::attached_rigidbody() const {
  for (const Object* o = &object(); o; o = o->parent()) {
    // A body that is not registered is passed over and the search goes on upwards, so an
    // ancestor's body can carry the collider.
    if (auto* rb = o->get_component<Rigidbody2D>(); rb && rb->registered()) return rb;
  }
  return nullptr;
}

void Collider2D::awake() {
  game().require<Physics2D>().add_collider(*this);
}

void Collider2D::on_destroy() {
  if (physics_) physics_->remove_collider(*this);
}

void Collider2D::write_state(nlohmann::json& out) const {
  out["isTrigger"] = is_trigger;
}

}  // namespace engine
