// ComponentRegistry: the live components (enabled, on an object active in the hierarchy) of one
// kind that asked to be listed (Component::list_while_live). Systems that visit every component
// of a kind each frame (sprite renderers, canvases) read it instead of walking the world.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;
class World;

class ComponentRegistry {
 public:
  // In no particular order; World::in_hierarchy_order gives the hierarchy order.
  const std::vector<Component*>& live() const { return live_; }
  std::size_t size() const { return live_.size(); }
  // Changes whenever a component joins or leaves, so a cached order can tell it is stale.
  uint64_t version() const { return version_; }

 private:
  friend class Component;
  friend class World;
  void add(Component& c);
  void remove(Component& c);

  std::vector<Component*> live_;
  uint64_t version_ = 0;
};

// Which state of a registry and of the hierarchy an order of its components was built from, so
// the order is built again only when either has changed.
class OrderStamp {
 public:
  // True the first time and whenever either changed since the last call that returned true.
  bool renew(const World& world, const ComponentRegistry& registry);

 private:
  bool built_ = false;
  uint64_t members_ = 0;
  uint64_t structure_ = 0;
};

}  // namespace engine
