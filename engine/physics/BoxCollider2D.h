// BoxCollider2D: a rectangle of `size` local units centred on `offset`, turned with the object
// about z and stretched by its lossy scale.
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class TypeRegistry;

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};

  ColliderShape2D world_shape() const override;

  // "BoxCollider2D": isTrigger, offset, size.
  static void register_type(TypeRegistry& types);
};

}  // namespace engine
