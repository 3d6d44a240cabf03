/*
 * Works out the circle's world shape from the object's present transform on each call; Collider2D
 * does the registration.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"

namespace engine {

ColliderShape2D CircleCollider2D::world_shape() const {
  const Object& o = object();
  const Vec3 scale = o.lossy_scale();
  ColliderShape2D s;
  s.kind = ColliderShape2D::Kind::Circle;
  s.center = o.transform_point({offset.x, offset.y, 0}).xy();
  s.angle = o.rotation().z;
  // Absolute values come before the max so that a mirrored axis still counts: 0.5 at scale (-3, 2)
  // gives 1.5, not 1.
  s.radius = std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
  return s;
}

void CircleCollider2D::register_type(TypeRegistry& types) {
  types.add<CircleCollider2D>("CircleCollider2D")
      .field<bool>("isTrigger", &CircleCollider2D::is_trigger)
      .field<Vec2>("offset", &CircleCollider2D::offset)
      .field("radius", &CircleCollider2D::radius);
}

}  // namespace engine
