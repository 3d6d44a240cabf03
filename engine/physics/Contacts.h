// The one contact mechanism of the 2D and 3D physics: which collider pairs stand after a step
// (a pair begins once, and again only after it has separated), and the delivery of the begins
// queued in a step to both sides after it, looking every collider up again before each call.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class Component;
class Game;
class Object;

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

// Begins queued during a step, told to both sides after it. The colliders are held by handle,
// as Components: the 2D and 3D worlds each say how to find a collider's body object.
class ContactQueue {
 public:
  // The object of the collider's body, or null when it has none.
  using BodyObject = Object* (*)(Component& collider);

  void push(const ContactKind& kind, const Component& a, const Component& b);

  // Sends each queued begin to both sides, in the order queued, and to the object of each
  // side's body when that is another object. A side is skipped once either collider is gone,
  // disabled or on an inactive or dying object: callbacks may queue nothing here (no step runs
  // during them), but may destroy, disable or deactivate anything, even free objects through a
  // scene clear, so every collider is looked up again before each call.
  void deliver(Game& game, BodyObject body_object);

 private:
  struct Begin {
    const ContactKind* kind;
    Handle a, b;  // the two colliders
  };

  std::vector<Begin> queued_;
};

}  // namespace engine
