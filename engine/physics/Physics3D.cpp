#include "engine/physics/Physics3D.h"

#include <algorithm>

#include "engine/core/Game.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LiveCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Physics3D::fixed_step(double dt) {
  integrate(static_cast<float>(dt));
  find_overlaps();
  deliver();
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
  std::unordered_set<uint64_t> now;
  // Few 3D boxes ever exist at once: every pair is tested.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    for (std::size_t j = i + 1; j < entries.size(); ++j) {
      const Entry& a = entries[i];
      const Entry& b = entries[j];
      if (!a.collider->is_trigger && !b.collider->is_trigger) continue;
      if (!a.body && !b.body) continue;
      if (a.body && a.body == b.body) continue;
      if (!a.bounds.overlaps(b.bounds)) continue;
      uint32_t lo = a.collider->id_, hi = b.collider->id_;
      if (lo > hi) std::swap(lo, hi);
      const uint64_t key = (static_cast<uint64_t>(lo) << 32) | hi;
      now.insert(key);
      if (!overlapping_.contains(key))
        queued_.push_back({a.collider->handle(), b.collider->handle()});
    }
  }
  overlapping_.swap(now);
}

BoxCollider* Physics3D::live(Handle h) const {
  return live_collider<BoxCollider>(game_, h);
}

void Physics3D::deliver() {
  std::vector<Begin> queue;
  queue.swap(queued_);
  for (const Begin& e : queue) {
    for (int side = 0; side < 2; ++side) {
      const Handle self_h = side == 0 ? e.a : e.b;
      const Handle other_h = side == 0 ? e.b : e.a;
      BoxCollider* self = live(self_h);
      if (!self || !live(other_h)) break;
      Object& own = self->object();
      Rigidbody* rb = self->attached_rigidbody();
      const Handle body_h = rb && &rb->object() != &own ? rb->object().handle() : Handle{};
      send(own, other_h);
      if (!body_h || !live(self_h) || !live(other_h)) continue;
      if (auto* b = static_cast<Object*>(game_.handles().get(body_h))) send(*b, other_h);
    }
  }
}

void Physics3D::send(Object& target, Handle other_collider) {
  BoxCollider* other = live(other_collider);
  if (!other) return;
  const Handle other_object = other->object().handle();
  target.notify("OnTriggerEnter", [&](Component& c) {
    if (auto* o = static_cast<Object*>(game_.handles().get(other_object))) c.on_trigger_enter(*o);
  });
}

}  // namespace engine
