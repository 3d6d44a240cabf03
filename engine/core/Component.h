// Component: a behaviour attached to a scene object. The engine calls its lifecycle hooks in
// the order of the frame (awake, on_enable, start, update, on_disable, on_destroy) and its
// input and contact hooks when the player or the physics touch its object.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Handle.h"
#include "engine/time/Routine.h"

namespace engine {

class ComponentRegistry;
class Game;
class Object;
class TypeInfo;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  Game& game() const;
  Handle handle() const { return handle_; }
  HandleTable& handles() const;
  const TypeInfo& type() const { return *type_; }
  const std::string& type_name() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled, on an object that is active in the hierarchy, and not being destroyed.
  bool is_active_and_enabled() const;
  // Destroy was asked for; the component still exists until the end of the frame.
  bool destroy_pending() const { return destroy_pending_; }
  // Its on_destroy has begun (or it is being freed).
  bool being_destroyed() const { return destroying_; }
  // Runs `f` when this component is freed; class-wide fields use it to forget a component.
  void when_gone(std::function<void()> f);

  // Lifecycle.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}

  // The pointer pressed on this object's collider, moved while held, and released.
  virtual void on_pointer_down() {}
  virtual void on_pointer_drag() {}
  virtual void on_pointer_up() {}
  // Contacts begin: sent to every component of both objects, enabled or not.
  virtual void on_trigger_enter_2d(Object& /*other*/) {}
  virtual void on_collision_enter_2d(Object& /*other*/) {}
  virtual void on_trigger_enter(Object& /*other*/) {}
  // The application window lost (false) or regained (true) focus.
  virtual void on_application_focus(bool /*focused*/) {}

  // Adds this type's entries to its record in the state dump ("color", "text", ...).
  virtual void write_state(nlohmann::json& /*out*/) const {}

  // A field value this component would refuse at run time, as its fields stand after loading:
  // the field's name and the problem, or an empty field name when all is well. The scene check
  // reports these, so a file the game would only refuse while a child plays fails `--check`.
  struct RefusedValue {
    std::string field;
    std::string problem;
  };
  virtual RefusedValue refused_value() const { return {}; }

  // Routines run on this component and stop when its object is deactivated or destroyed.
  RoutineHandle start_routine(Routine<> routine, std::string_view label = {});
  void stop_routine(const RoutineHandle& handle);
  void stop_all_routines();

  // Delayed and repeating calls of a registered operation by name, in game time.
  // Seconds are double all the way to the scheduler: a float 0.8 would land a frame late.
  void invoke(std::string_view operation, double delay);
  void invoke_repeating(std::string_view operation, double delay, double rate);
  void cancel_invoke(std::string_view operation = {});
  bool is_invoking(std::string_view operation = {}) const;

 protected:
  // Call from the constructor: while live, this component is in the world's registry of `kind`
  // (World::registry), which lets a system reach every one of them without walking the world.
  void list_while_live(const std::type_info& kind) { listed_kind_ = &kind; }

 private:
  friend class ComponentRegistry;
  friend class Object;
  friend class World;
  friend class TypeRegistry;
  void schedule(std::string_view operation, double delay, double rate);

  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  Handle handle_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool start_queued_ = false;
  bool live_ = false;           // on_enable ran and on_disable has not
  std::size_t live_index_ = 0;  // position in the world's update list while live_
  bool destroying_ = false;
  bool destroy_pending_ = false;
  const std::type_info* listed_kind_ = nullptr;
  ComponentRegistry* listed_in_ = nullptr;  // set while live and listed
  std::size_t listed_index_ = 0;            // position in listed_in_
  // Rarely used, so one pointer per component until something asks.
  std::unique_ptr<std::vector<std::function<void()>>> when_gone_;
};

}  // namespace engine
