// Object: a scene object with a name, a tag, an active flag, a transform relative to its
// parent, its children and its components. Objects own their children and components; the
// World owns the roots.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace engine {

class Game;
class TypeInfo;

class Object {
 public:
  Object(Game& game, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Game& game() const { return *game_; }
  Handle handle() const { return handle_; }
  HandleTable& handles() const;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  // "/Root/Child/Name" by names: how scripts and error lines point at an object.
  std::string path() const;

  bool active_self() const { return active_; }
  bool active_in_hierarchy() const;
  void set_active(bool active);

  Object* parent() const { return parent_; }
  // Moves this object under `parent` (null: a root). Keeps its world position by default.
  void set_parent(Object* parent, bool keep_world_position = true);
  // Adds a detached subtree as the last child. Builds trees before World::adopt; on an object
  // already in the world it is the same as adopting the child under this object.
  Object& add_child(std::unique_ptr<Object> child);
  std::size_t child_count() const { return children_.size(); }
  Object* child(std::size_t i) const { return children_[i].get(); }
  std::vector<Object*> children() const;
  // A direct child by name, or a relative path "A/B" below this object.
  Object* find_child(std::string_view name_or_path) const;
  Object& root();

  // Survives scene loads (applies to the object's root).
  void mark_survives();
  bool survives() const;

  // Transform, relative to the parent. Rotation is Euler angles in degrees.
  Vec3 local_position() const { return local_position_; }
  void set_local_position(Vec3 p) { local_position_ = p; }
  Vec3 local_rotation() const { return local_rotation_; }
  void set_local_rotation(Vec3 r) { local_rotation_ = r; }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_scale(Vec3 s) { local_scale_ = s; }
  Vec3 position() const;
  void set_position(Vec3 world);
  Vec3 rotation() const;
  void set_rotation(Vec3 world);
  Vec3 lossy_scale() const;
  // Maps a point between this object's local space and the world.
  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;

  // Components.
  template <class T, class... Args>
  T& add_component(Args&&... args);
  Component& add_component(const TypeInfo& type);
  template <class T>
  T* get_component() const;
  template <class T>
  std::vector<T*> get_components() const;
  template <class T>
  T* get_component_in_children() const;
  Component* get_component(std::string_view type_name) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls `call` on each component of this object, each inside the engine's guard as
  // `operation`. Components are looked up again between calls: a call may destroy others.
  void notify(std::string_view operation, const std::function<void(Component&)>& call);

  // Runs the named operation on every component of this object that has one.
  // Returns how many components ran it.
  int send_message(std::string_view operation);
  int send_message(std::string_view operation, const Value& arg);

  bool is_destroying() const { return destroying_; }
  bool is_born() const { return born_; }

 private:
  friend class World;
  friend class Component;
  Component& attach(std::unique_ptr<Component> c, const TypeInfo& type);
  const TypeInfo& type_of(const std::type_info& t) const;

  Game* game_;
  Handle handle_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool survives_ = false;
  bool destroying_ = false;
  bool born_ = false;  // adopted into the world: lifecycle calls happen from here on
  bool awoken_ = false;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 local_position_;
  Vec3 local_rotation_;
  Vec3 local_scale_{1, 1, 1};
};

template <class T, class... Args>
T& Object::add_component(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  attach(std::move(c), type_of(typeid(T)));
  return ref;
}

template <class T>
T* Object::get_component() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::get_components() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
  return out;
}

template <class T>
T* Object::get_component_in_children() const {
  if (auto* t = get_component<T>()) return t;
  for (auto& ch : children_)
    if (auto* t = ch->get_component_in_children<T>()) return t;
  return nullptr;
}

}  // namespace engine
