// Collider2D: the base of the 2D collider components, a shape on an object that is solid or a
// trigger. While it is enabled on an active object the bridge (Physics2D) gives it a Box2D
// fixture on the Rigidbody2D of its object or nearest ancestor, or else on a static body of its
// own that follows the object's transform.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class Physics2D;
class ContactTracker2D;
class Rigidbody2D;

// A collider's shape in world units, where the transform puts it now.
struct ColliderShape2D {
  enum class Kind { Box, Circle };
  Kind kind = Kind::Box;
  Vec2 center;
  float angle = 0;    // degrees about z
  Vec2 half_extents;  // boxes
  float radius = 0;   // circles
  // Edges count as inside, so a tap on the border of a part still picks it up.
  bool contains(Vec2 world_point) const;
};

class Collider2D : public Component {
 public:
  bool is_trigger = false;
  Vec2 offset;  // local units; scaled with the object

  virtual ColliderShape2D world_shape() const = 0;
  // The Rigidbody2D on this object or the nearest ancestor that has one, if the bridge knows it.
  Rigidbody2D* attached_rigidbody() const;
  // Whether the bridge currently has a fixture for it (it is enabled on an active object and a
  // fixed step has run since).
  bool has_fixture() const { return fixture_ != nullptr; }

  void awake() override;
  void on_destroy() override;
  void write_state(nlohmann::json& out) const override;

 private:
  friend class Physics2D;
  friend class ContactTracker2D;

  // The fixture as it was built, in its host body's frame; a change rebuilds it.
  struct FixtureKey {
    ColliderShape2D::Kind kind = ColliderShape2D::Kind::Box;
    float cx = 0, cy = 0, angle = 0, hx = 0, hy = 0, radius = 0;
    bool sensor = false;
    b2Body* host = nullptr;
    bool same(const FixtureKey& o) const;
  };

  Physics2D* physics_ = nullptr;  // set while registered with the bridge
  uint32_t id_ = 0;               // never reused, so contact pairs survive slot reuse
  b2Fixture* fixture_ = nullptr;
  b2Body* own_body_ = nullptr;   // static body of a collider that no Rigidbody2D carries
  Rigidbody2D* host_ = nullptr;  // the Rigidbody2D carrying the fixture; nulled when it goes
  FixtureKey key_;
};

}  // namespace engine
