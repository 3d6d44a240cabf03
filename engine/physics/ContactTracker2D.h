// ContactTracker2D: finds the 2D contacts that began in a step and tells both objects after it.
// Collisions come from Box2D's touching contacts. Trigger overlaps are tested here for every
// trigger fixture, because Box2D pairs nothing without a dynamic body while a trigger contact
// needs only a body of any type on one side (a dragged part over a kinematic slot). Each pair
// begins once, and again only after it has separated.
#pragma once

#include <vector>

#include "engine/physics/Contacts.h"

class b2World;

namespace engine {

class Collider2D;
class Game;

class ContactTracker2D {
 public:
  explicit ContactTracker2D(Game& game) : game_(game) {}

  // Reads the pairs touching or overlapping after a step and queues the ones that are new.
  void collect(b2World& world, const std::vector<Collider2D*>& colliders);
  // Sends each queued begin to both sides, in the order found (see ContactQueue::deliver).
  void deliver();

  std::size_t touching_count() const { return touching_.count(); }
  std::size_t overlapping_count() const { return overlapping_.count(); }

 private:
  // The object of the collider's body, or null without one.
  static Object* body_object(Component& collider);
  void collect_collisions(b2World& world);
  void collect_triggers(b2World& world, const std::vector<Collider2D*>& colliders);

  Game& game_;
  ContactPairs touching_;     // solid pairs
  ContactPairs overlapping_;  // trigger pairs
  ContactQueue queued_;
};

}  // namespace engine
