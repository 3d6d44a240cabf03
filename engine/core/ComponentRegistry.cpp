/*
 * Keeps an unordered list of live components in which each one stores its own index, so removal
 * needs no search, and a version that tells OrderStamp when a cached order is stale.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

void ComponentRegistry::add(Component& c) {
  if (c.listed_in_) return;
  c.listed_in_ = this;
  c.listed_index_ = live_.size();
  live_.push_back(&c);
  ++version_;
}

void ComponentRegistry::remove(Component& c) {
  if (c.listed_in_ != this) return;
  // Order does not matter here, so the last one fills the gap.
  Component* last = live_.back();
  // Removing A from [A, B, C] gives [C, B], and C's index becomes 0.
  live_[c.listed_index_] = last;
  last->listed_index_ = c.listed_index_;
  live_.pop_back();
  c.listed_in_ = nullptr;
  ++version_;
}

bool OrderStamp::renew(const World& world, const ComponentRegistry& registry) {
  if (built_ && members_ == registry.version() && structure_ == world.structure_version())
    return false;
  built_ = true;
  members_ = registry.version();
  structure_ = world.structure_version();
  return true;
}

}  // namespace engine
