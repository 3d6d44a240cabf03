// ContactTracker2D: finds the 2D contacts that began in a step and tells both objects after it.
// Collisions come from Box2D's touching contacts. Trigger overlaps are tested here for every
// trigger fixture, because Box2D pairs nothing without a dynamic body while a trigger contact
// needs only a body of any type on one side (a dragged part over a kinematic slot). Each pair
// begins once, and again only after it has separated.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/Handle.h"

class b2World;

namespace engine {

class Collider2D;
class Game;
class Object;

class ContactTracker2D {
 public:
  explicit ContactTracker2D(Game& game) : game_(game) {}

  // Reads the pairs touching or overlapping after a step and queues the ones that are new.
  void collect(b2World& world, const std::vector<Collider2D*>& colliders);
  // Sends each queued begin to both sides, in the order found. A side is skipped once either
  // collider is gone, disabled or on an inactive or dying object, which callbacks before it may
  // have caused.
  void deliver();

  std::size_t touching_count() const { return touching_.size(); }
  std::size_t overlapping_count() const { return overlapping_.size(); }

 private:
  struct Begin {
    bool trigger;
    Handle a, b;  // the two colliders
  };
  static uint64_t pair_key(uint32_t a, uint32_t b);
  // The object a collision names as "the other one".
  static Object& collision_object(Collider2D& c);
  void collect_collisions(b2World& world, std::unordered_set<uint64_t>& now);
  void collect_triggers(b2World& world, const std::vector<Collider2D*>& colliders,
                        std::unordered_set<uint64_t>& now);
  Collider2D* live(Handle h) const;
  void send(Object& target, bool trigger, Handle other_collider);

  Game& game_;
  std::unordered_set<uint64_t> touching_;     // solid pairs after the last step
  std::unordered_set<uint64_t> overlapping_;  // trigger pairs after the last step
  std::vector<Begin> queued_;
};

}  // namespace engine
