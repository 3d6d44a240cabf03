/*
 * Joins a 3D box to Physics3D when it wakes and takes it out when it is destroyed. In between, its
 * world box and the Rigidbody carrying it are worked out anew on each call, so a move or a
 * reparenting shows at once.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Physics3D.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Bounds3 BoxCollider::world_bounds() const {
  const Object& o = object();
  const Vec3 c = o.transform_point(center);
  const Vec3 s = o.lossy_scale();
  // A mirrored object has a negative scale; the absolute value keeps min from passing max, which
  // overlaps() relies on. Size 2 at scale -3 gives a half of 3.
  const Vec3 half{std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f,
                  std::fabs(size.z * s.z) * 0.5f};
  return {c - half, c + half};
}

Rigidbody* BoxCollider::attached_rigidbody() const {
  for (const Object* o = &object(); o; o = o->parent())
    if (auto* rb = o->get_component<Rigidbody>()) return rb;
  return nullptr;
}

void BoxCollider::awake() {
  game().require<Physics3D>().add_collider(*this);
}

void BoxCollider::on_destroy() {
  if (physics_) physics_->remove_collider(*this);
}

void BoxCollider::write_state(nlohmann::json& out) const {
  out["isTrigger"] = is_trigger;
}

void BoxCollider::register_type(TypeRegistry& types) {
  types.add<BoxCollider>("BoxCollider")
      .field("isTrigger", &BoxCollider::is_trigger)
      .field("center", &BoxCollider::center)
      .field("size", &BoxCollider::size);
}

}  // namespace engine
