// A Subsystem is an engine module that takes part in the frame (physics, input, tweens,
// rendering, scene changes). The Game calls each phase on every subsystem, in the order
// they were added.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Object;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void fixed_step(double /*dt*/) {}
  virtual void input() {}
  virtual void late_update() {}  // tweens
  virtual void render() {}
  virtual void end_of_frame() {}  // after deferred destroys: scene changes
  // An object is about to be freed (its components already got on_destroy).
  virtual void object_destroyed(Object& /*object*/) {}
  // Fills this module's sections of the state dump ("sounds", "toasts", ...).
  virtual void write_state(nlohmann::json& /*root*/) const {}
};

}  // namespace engine
