#include "engine/physics/ContactTracker2D.h"

#include <box2d/box2d.h>

#include "engine/core/Game.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LiveCollider.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

Collider2D* collider_of(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

}  // namespace

// The body's object when the collider has a body, as the engine this bridge stands in for does.
Object& ContactTracker2D::collision_object(Collider2D& c) {
  return c.host_ ? c.host_->object() : c.object();
}

uint64_t ContactTracker2D::pair_key(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

void ContactTracker2D::collect(b2World& world, const std::vector<Collider2D*>& colliders) {
  std::unordered_set<uint64_t> touching, overlapping;
  touching.reserve(touching_.size());
  overlapping.reserve(overlapping_.size());
  collect_collisions(world, touching);
  collect_triggers(world, colliders, overlapping);
  touching_.swap(touching);
  overlapping_.swap(overlapping);
}

void ContactTracker2D::collect_collisions(b2World& world, std::unordered_set<uint64_t>& now) {
  // Box2D only pairs fixtures when one body is dynamic: exactly the collision rule.
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) continue;
    Collider2D* a = collider_of(fa);
    Collider2D* b = collider_of(fb);
    const uint64_t key = pair_key(a->id_, b->id_);
    if (now.insert(key).second && !touching_.contains(key))
      queued_.push_back({false, a->handle(), b->handle()});
  }
}

void ContactTracker2D::collect_triggers(b2World& world, const std::vector<Collider2D*>& colliders,
                                        std::unordered_set<uint64_t>& now) {
  struct Query final : b2QueryCallback {
    Collider2D* self = nullptr;
    std::vector<Collider2D*> found;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* other = collider_of(f);
      if (other != self) found.push_back(other);
      return true;
    }
  } query;
  for (Collider2D* t : colliders) {
    if (!t->fixture_ || !t->fixture_->IsSensor()) continue;
    query.self = t;
    query.found.clear();
    world.QueryAABB(&query, t->fixture_->GetAABB(0));
    const b2Transform& xt = t->fixture_->GetBody()->GetTransform();
    for (Collider2D* o : query.found) {
      // Colliders of one body never touch each other; without any body there is no contact.
      if (t->host_ && t->host_ == o->host_) continue;
      if (!t->host_ && !o->host_) continue;
      const uint64_t key = pair_key(t->id_, o->id_);
      if (now.contains(key)) continue;  // both triggers: found from the other side already
      if (!b2TestOverlap(t->fixture_->GetShape(), 0, o->fixture_->GetShape(), 0, xt,
                         o->fixture_->GetBody()->GetTransform()))
        continue;
      now.insert(key);
      if (!overlapping_.contains(key)) queued_.push_back({true, t->handle(), o->handle()});
    }
  }
}

Collider2D* ContactTracker2D::live(Handle h) const {
  return live_collider<Collider2D>(game_, h);
}

void ContactTracker2D::deliver() {
  // Callbacks may queue nothing new here (no step runs during them), but may destroy, disable
  // or deactivate anything, even free objects through a scene clear: look everything up again.
  std::vector<Begin> queue;
  queue.swap(queued_);
  for (const Begin& e : queue) {
    for (int side = 0; side < 2; ++side) {
      const Handle self_h = side == 0 ? e.a : e.b;
      const Handle other_h = side == 0 ? e.b : e.a;
      Collider2D* self = live(self_h);
      if (!self || !live(other_h)) break;
      Object& own = self->object();
      Rigidbody2D* rb = self->host_;
      Object* body_object = rb && &rb->object() != &own ? &rb->object() : nullptr;
      const Handle body_h = body_object ? body_object->handle() : Handle{};
      send(own, e.trigger, other_h);
      // Its body's object hears of it too, as long as the pair still stands.
      if (!body_h || !live(self_h) || !live(other_h)) continue;
      if (auto* b = static_cast<Object*>(game_.handles().get(body_h))) send(*b, e.trigger, other_h);
    }
  }
}

void ContactTracker2D::send(Object& target, bool trigger, Handle other_collider) {
  Collider2D* other = live(other_collider);
  if (!other) return;
  const Handle other_object = (trigger ? other->object() : collision_object(*other)).handle();
  // One message: every component of the target hears it, even if an earlier one has disabled
  // a collider in the meantime; only the other object's going away ends it.
  target.notify(trigger ? "OnTriggerEnter2D" : "OnCollisionEnter2D", [&](Component& c) {
    auto* o = static_cast<Object*>(game_.handles().get(other_object));
    if (!o) return;
    if (trigger)
      c.on_trigger_enter_2d(*o);
    else
      c.on_collision_enter_2d(*o);
  });
}

}  // namespace engine
