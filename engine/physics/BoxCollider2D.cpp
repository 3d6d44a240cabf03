/*
 * Describes the rectangle in world units from the object's present transform each time it is
 * asked; joining and leaving the physics is left to Collider2D.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"

namespace engine {

ColliderShape2D BoxCollider2D::world_shape() const {
  const Object& o = object();
  const Vec3 scale = o.lossy_scale();
  ColliderShape2D s;
  s.kind = ColliderShape2D::Kind::Box;
  s.center = o.transform_point({offset.x, offset.y, 0}).xy();
  s.angle = o.rotation().z;
  // Half sizes stay non-negative on a mirrored object, as contains() needs: 4 at scale -0.5 gives
  // 1.
  s.half_extents = {std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f};
  return s;
}

void BoxCollider2D::register_type(TypeRegistry& types) {
  types.add<BoxCollider2D>("BoxCollider2D")
      .field<bool>("isTrigger", &BoxCollider2D::is_trigger)
      .field<Vec2>("offset", &BoxCollider2D::offset)
      .field("size", &BoxCollider2D::size);
}

}  // namespace engine
