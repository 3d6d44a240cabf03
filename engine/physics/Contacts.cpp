#include "engine/physics/Contacts.h"

#include "engine/core/Component.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"

namespace engine {

namespace {

Component* live(Game& game, Handle h) {
  auto* c = static_cast<Component*>(game.handles().get(h));
  if (!c || !c->is_active_and_enabled() || c->destroy_pending() || c->object().is_destroying())
    return nullptr;
  return c;
}

void send(Game& game, Object& target, const ContactKind& kind, Handle other_collider,
          ContactQueue::BodyObject body_object) {
  Component* other = live(game, other_collider);
  if (!other) return;
  Object* other_body = kind.names_body ? body_object(*other) : nullptr;
  const Handle other_object = (other_body ? *other_body : other->object()).handle();
  // One message: every component of the target hears it, even if an earlier one has disabled
  // a collider in the meantime; only the other object's going away ends it.
  target.notify(kind.message, [&](Component& c) {
    if (auto* o = static_cast<Object*>(game.handles().get(other_object))) (c.*kind.enter)(*o);
  });
}

}  // namespace

void ContactQueue::push(const ContactKind& kind, const Component& a, const Component& b) {
  queued_.push_back({&kind, a.handle(), b.handle()});
}

void ContactQueue::deliver(Game& game, BodyObject body_object) {
  std::vector<Begin> queue;
  queue.swap(queued_);
  for (const Begin& e : queue) {
    for (int side = 0; side < 2; ++side) {
      const Handle self_h = side == 0 ? e.a : e.b;
      const Handle other_h = side == 0 ? e.b : e.a;
      Component* self = live(game, self_h);
      if (!self || !live(game, other_h)) break;
      Object& own = self->object();
      Object* body = body_object(*self);
      const Handle body_h = body && body != &own ? body->handle() : Handle{};
      send(game, own, *e.kind, other_h, body_object);
      // Its body's object hears of it too, as long as the pair still stands.
      if (!body_h || !live(game, self_h) || !live(game, other_h)) continue;
      if (auto* b = static_cast<Object*>(game.handles().get(body_h)))
        send(game, *b, *e.kind, other_h, body_object);
    }
  }
}

}  // namespace engine
