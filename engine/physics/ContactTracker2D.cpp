#include "engine/physics/ContactTracker2D.h"

#include <box2d/box2d.h>

#include "engine/core/Game.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

Collider2D* collider_of(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

constexpr ContactKind kTrigger{"OnTriggerEnter2D", &Component::on_trigger_enter_2d, false};
// The other side of a collision is its body's object, as the engine this bridge stands in for
// names it.
constexpr ContactKind kCollision{"OnCollisionEnter2D", &Component::on_collision_enter_2d, true};

}  // namespace

Object* ContactTracker2D::body_object(Component& collider) {
  auto& c = static_cast<Collider2D&>(collider);
  return c.host_ ? &c.host_->object() : nullptr;
}

void ContactTracker2D::collect(b2World& world, const std::vector<Collider2D*>& colliders) {
  touching_.start_step();
  overlapping_.start_step();
  collect_collisions(world);
  collect_triggers(world, colliders);
  touching_.finish_step();
  overlapping_.finish_step();
}

void ContactTracker2D::collect_collisions(b2World& world) {
  // Box2D only pairs fixtures when one body is dynamic: exactly the collision rule.
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    b2Fixture* fa = c->GetFixtureA();
    b2Fixture* fb = c->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) continue;
    Collider2D* a = collider_of(fa);
    Collider2D* b = collider_of(fb);
    if (touching_.stand(ContactPairs::pair_key(a->id_, b->id_))) queued_.push(kCollision, *a, *b);
  }
}

void ContactTracker2D::collect_triggers(b2World& world, const std::vector<Collider2D*>& colliders) {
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
      const uint64_t key = ContactPairs::pair_key(t->id_, o->id_);
      if (overlapping_.found(key)) continue;  // both triggers: found from the other side already
      if (!b2TestOverlap(t->fixture_->GetShape(), 0, o->fixture_->GetShape(), 0, xt,
                         o->fixture_->GetBody()->GetTransform()))
        continue;
      if (overlapping_.stand(key)) queued_.push(kTrigger, *t, *o);
    }
  }
}

void ContactTracker2D::deliver() {
  queued_.deliver(game_, body_object);
}

}  // namespace engine
