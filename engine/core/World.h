// World: the open scene's objects and the surviving ones, their lifecycle, deferred destroys,
// cloning and searches. Hierarchy order is root order, then depth first.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace engine {

class Game;

class World {
 public:
  explicit World(Game& game) : game_(game) {}
  ~World();

  // A new, active object in the world. Components added to it wake at once.
  Object& create(std::string name, Object* parent = nullptr);
  // Objects built outside the world (scene loading, cloning) wake only when adopted.
  std::unique_ptr<Object> make_detached(std::string name);
  Object& adopt(std::unique_ptr<Object> root, Object* parent = nullptr);
  // Brings a whole scene's roots in before any of them wakes, so an awake can find any object
  // of its scene by name.
  void adopt_all(std::vector<std::unique_ptr<Object>> roots);
  // Templates belong to the open scene but are never in the hierarchy; clones come from them.
  Object& add_template(std::unique_ptr<Object> root);
  const std::vector<std::unique_ptr<Object>>& templates() const { return templates_; }

  // Copies the subtree with its component field values; references into the subtree point at
  // the copy. Without a parent the copy is a root at the original's world position.
  Object& clone(const Object& original, Object* parent = nullptr);

  // Destroys at the end of the frame, or after `delay` seconds of game time.
  void destroy(Object& object, double delay = 0);
  void destroy(Component& component);
  void flush_destroys();
  // Scene change: every root that does not survive, and every template, is destroyed now.
  void clear_scene();

  // Searches among objects active in the hierarchy.
  Object* find(std::string_view name_or_path) const;
  Object* find_with_tag(std::string_view tag) const;
  std::vector<Object*> find_all_with_tag(std::string_view tag) const;
  template <class T>
  T* find_component() const;
  template <class T>
  std::vector<T*> find_components() const;
  // "/Root/Child" by names, active or not; "@Template/Child" for templates.
  Object* find_path(std::string_view path) const;

  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  // Every object in hierarchy order; `fn` must not add or remove objects.
  void for_each(const std::function<void(Object&)>& fn) const;
  std::size_t object_count() const;

  // The live components of a kind that lists itself (Component::list_while_live).
  template <class T>
  const ComponentRegistry& registry() {
    return registry(typeid(T));
  }
  const ComponentRegistry& registry(const std::type_info& kind);
  // The registry's components in hierarchy order (components in their object's order).
  std::vector<Component*> in_hierarchy_order(const ComponentRegistry& registry) const;
  // Changes whenever the hierarchy order of the objects may have changed (an object adopted,
  // destroyed, reparented or marked to survive), so an order cached by it can tell it is stale.
  uint64_t structure_version() const { return structure_version_; }

  // Frame phases.
  void run_starts();
  void run_updates();

  // Lifecycle plumbing used by Object and Component.
  void object_activated(Object& o);
  void object_deactivated(Object& o);
  void component_enabled(Component& c);
  void component_disabled(Component& c);
  void wake(Object& o, Component& c);

 private:
  friend class Object;
  void structure_changed() { ++structure_version_; }
  // The first object in hierarchy order for which `match` is true; stops there.
  template <class F>
  Object* first_where(const F& match) const;
  void make_live(Component& c);
  void make_dead(Component& c);
  using Doomed = std::unordered_set<const Object*>;
  // Destroys a batch of objects now; handles already dead (or inside another of the batch) are
  // skipped.
  void destroy_now(const std::vector<Handle>& objects);
  void destroy_component_now(Component& c);
  // `done`: objects of the batch already torn down, which a parent's tear-down skips.
  void tear_down(Object& o, const Doomed& done);
  void release_handles(Object& o);
  // Unlinks one object from its list (reparenting).
  std::unique_ptr<Object> take(Object& o);

  Game& game_;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<std::unique_ptr<Object>> templates_;
  std::vector<Component*> live_;  // null entries are removed after the update phase
  std::vector<Handle> start_queue_;
  std::vector<Handle> pending_objects_;
  std::vector<Handle> pending_components_;
  std::map<std::type_index, ComponentRegistry> registries_;
  uint64_t structure_version_ = 0;
};

template <class T>
T* World::find_component() const {
  T* found = nullptr;
  for_each([&](Object& o) {
    if (!found && o.active_in_hierarchy()) found = o.get_component<T>();
  });
  return found;
}

template <class T>
std::vector<T*> World::find_components() const {
  std::vector<T*> out;
  for_each([&](Object& o) {
    if (!o.active_in_hierarchy()) return;
    for (T* t : o.get_components<T>()) out.push_back(t);
  });
  return out;
}

}  // namespace engine
