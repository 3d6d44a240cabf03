/*
 * Steps the 3D world: bodies move first, then boxes are compared where they ended up, and the
 * overlaps that began go out to callbacks. Colliders and bodies are held as raw, unowned pointers,
 * so each component must be removed before it is freed. The callbacks run last, once both loops
 * are done, so they can remove components without disturbing a vector being walked.
 */
#include "engine/physics/Physics3D.h"

#include <algorithm>

#include "engine/core/Game.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr ContactKind kTrigger{"OnTriggerEnter", &Component::on_trigger_enter, false};

// The cast holds because find_overlaps queues nothing but BoxColliders.
Object* body_object(Component& collider) {
  Rigidbody* rb = static_cast<BoxCollider&>(collider).attached_rigidbody();
  return rb ? &rb->object() : nullptr;
}

}  // namespace

void Physics3D::fixed_step(double dt) {
  integrate(static_cast<float>(dt));
  find_overlaps();
  queued_.deliver(game_, body_object);
}

void Physics3D::add_collider(BoxCollider& c) {
  if (c.physics_) return;
  c.physics_ = this;
  c.id_ = next_id_++;
  colliders_.push_back(&c);
}

void Physics3D::remove_collider(BoxCollider& c) {
  c.physics_ = nullptr;
  std::erase(colliders_, &c);
}

void Physics3D::add_body(Rigidbody& rb) {
  if (rb.physics_) return;
  rb.physics_ = this;
  bodies_.push_back(&rb);
}

void Physics3D::remove_body(Rigidbody& rb) {
  rb.physics_ = nullptr;
  std::erase(bodies_, &rb);
}

void Physics3D::integrate(float dt) {
  for (Rigidbody* rb : bodies_) {
    Object& o = rb->object();
    if (!o.active_in_hierarchy()) continue;
    const Vec3 acceleration = rb->pending_acceleration_ + (rb->use_gravity ? gravity_ : Vec3{});
    const Vec3 change = rb->pending_velocity_change_;
    // Cleared before the kinematic test, so pushes don't pile up and burst out once is_kinematic
    // is switched off. An inactive object doesn't get this far and keeps its pushes.
    rb->pending_acceleration_ = {};
    rb->pending_velocity_change_ = {};
    if (rb->is_kinematic) continue;  // game code moves it; pushes are lost, as on the engine
    // Velocity first, then position (semi-implicit Euler, as Box2D integrates).
    rb->velocity = rb->velocity + change + acceleration * dt;
    if (rb->velocity != Vec3{}) o.set_position(o.position() + rb->velocity * dt);
  }
}

void Physics3D::find_overlaps() {
  struct Entry {
    BoxCollider* collider;
    Rigidbody* body;
    Bounds3 bounds;
  };
  std::vector<Entry> entries;
  for (BoxCollider* c : colliders_)
    if (c->is_active_and_enabled())
      entries.push_back({c, c->attached_rigidbody(), c->world_bounds()});
  overlapping_.start_step();
  // Few 3D boxes ever exist at once: every pair is tested.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    for (std::size_t j = i + 1; j < entries.size(); ++j) {
      const Entry& a = entries[i];
      const Entry& b = entries[j];
      if (!a.collider->is_trigger && !b.collider->is_trigger) continue;
      if (!a.body && !b.body) continue;
      // Boxes on the same body don't trigger each other.
      if (a.body && a.body == b.body) continue;
      if (!a.bounds.overlaps(b.bounds)) continue;
      // Boxes with ids 3 and 7 that overlap in two steps running are queued in the first only;
      // after a step apart they are queued again.
      if (overlapping_.stand(ContactPairs::pair_key(a.collider->id_, b.collider->id_)))
        queued_.push(kTrigger, *a.collider, *b.collider);
    }
  }
  overlapping_.finish_step();
}

}  // namespace engine
