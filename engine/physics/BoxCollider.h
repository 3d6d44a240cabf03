// BoxCollider: a 3D box of `size` local units around `center`. The 3D part of the physics only
// needs trigger overlaps, so boxes stay axis-aligned whatever the object's rotation.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Physics3D;
class Rigidbody;
class TypeRegistry;

struct Bounds3 {
  Vec3 min, max;
  // Boxes that only touch do not overlap.
  bool overlaps(const Bounds3& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y &&
           min.z < o.max.z && o.min.z < max.z;
  }
};

class BoxCollider : public Component {
 public:
  bool is_trigger = false;
  Vec3 center;
  Vec3 size{1, 1, 1};

  // World-space box: the centre through the transform, the size times the lossy scale.
  Bounds3 world_bounds() const;
  // The Rigidbody on this object or the nearest ancestor that has one.
  Rigidbody* attached_rigidbody() const;

  void awake() override;
  void on_destroy() override;
  void write_state(nlohmann::json& out) const override;

  // "BoxCollider": isTrigger, center, size.
  static void register_type(TypeRegistry& types);

 private:
  friend class Physics3D;
  Physics3D* physics_ = nullptr;
  uint32_t id_ = 0;
};

}  // namespace engine
