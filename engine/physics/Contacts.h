// The one contact mechanism of the 2D and 3D physics: which collider pairs stand after a step
// (a pair begins once, and again only after it has separated), and the delivery of the begins
// queued in a step to both sides after it, looking every collider up again before each call.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Game.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {

// A kind of contact: the message that tells of its beginning and the callback that hears it.
struct ContactKind {
  std::string_view message;
  void (Component::*enter)(Object& other);
  // A collision names the other side by its body's object (when it has a body); a trigger
  // contact names the other collider's own object.
  bool names_body;
};

// The pairs standing after the last step, by the colliders' physics ids.
class ContactPairs {
 public:
  static uint64_t pair_key(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
  }

  void start_step() { now_.clear(); }
  // Whether the pair has already been found in this step.
  bool found(uint64_t key) const { return now_.contains(key); }
  // Records that the pair stands in this step; true when it begins here, i.e. the first time
  // it is found in a step after one in which it did not stand.
  bool stand(uint64_t key) { return now_.insert(key).second && !standing_.contains(key); }
  void finish_step() { standing_.swap(now_); }

  std::size_t count() const { return standing_.size(); }

 private:
  std::unordered_set<uint64_t> standing_;
  std::unordered_set<uint64_t> now_;
};

// Begins queued during a step, told to both sides after it. `Collider` is the collider type of
// the world (Collider2D, BoxCollider).
template <class Collider>
class ContactQueue {
 public:
  void push(const ContactKind& kind, const Collider& a, const Collider& b) {
    queued_.push_back({&kind, a.handle(), b.handle()});
  }

  // Sends each queued begin to both sides, in the order queued, and to the object of each
  // side's body when that is another object. `body_object(Collider&)` gives that object or
  // null. A side is skipped once either collider is gone, disabled or on an inactive or dying
  // object: callbacks may queue nothing here (no step runs during them), but may destroy,
  // disable or deactivate anything, even free objects through a scene clear.
  template <class BodyObject>
  void deliver(Game& game, BodyObject body_object) {
    std::vector<Begin> queue;
    queue.swap(queued_);
    for (const Begin& e : queue) {
      for (int side = 0; side < 2; ++side) {
        const Handle self_h = side == 0 ? e.a : e.b;
        const Handle other_h = side == 0 ? e.b : e.a;
        Collider* self = live(game, self_h);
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

 private:
  struct Begin {
    const ContactKind* kind;
    Handle a, b;  // the two colliders
  };

  static Collider* live(Game& game, Handle h) {
    auto* c = static_cast<Component*>(game.handles().get(h));
    if (!c || !c->is_active_and_enabled() || c->destroy_pending() || c->object().is_destroying())
      return nullptr;
    return static_cast<Collider*>(c);
  }

  template <class BodyObject>
  static void send(Game& game, Object& target, const ContactKind& kind, Handle other_collider,
                   BodyObject& body_object) {
    Collider* other = live(game, other_collider);
    if (!other) return;
    Object* other_body = kind.names_body ? body_object(*other) : nullptr;
    const Handle other_object = (other_body ? *other_body : other->object()).handle();
    // One message: every component of the target hears it, even if an earlier one has disabled
    // a collider in the meantime; only the other object's going away ends it.
    target.notify(kind.message, [&](Component& c) {
      if (auto* o = static_cast<Object*>(game.handles().get(other_object))) (c.*kind.enter)(*o);
    });
  }

  std::vector<Begin> queued_;
};

}  // namespace engine
