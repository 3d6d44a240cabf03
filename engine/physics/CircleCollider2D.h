// CircleCollider2D: a circle of `radius` local units centred on `offset`; the larger of the
// object's x and y scale sizes it, so it stays a circle on a stretched object.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class TypeRegistry;

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

  ColliderShape2D world_shape() const override;

  // "CircleCollider2D": isTrigger, offset, radius.
  static void register_type(TypeRegistry& types);
};

}  // namespace engine
