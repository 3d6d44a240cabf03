// A Subsystem is an engine module that takes part in the frame (physics, input, tweens,
// rendering, scene changes). The Game calls each phase on every subsystem, in the order
// they were added. Each Subsystem class names itself and the install step that adds it.
#pragma once

#include <concepts>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Object;

// What a missing service's error says:
//   static constexpr ServiceInfo kService{"engine::Physics2D", "engine::install_physics(game)"};
struct ServiceInfo {
  std::string_view name;
  std::string_view install_step;
};

class Subsystem;

// A Subsystem class that can be added to, and asked of, a Game.
template <class S>
concept Service = std::derived_from<S, Subsystem> && requires {
  { S::kService } -> std::convertible_to<ServiceInfo>;
};

// "no engine::Physics2D: call engine::install_physics(game)". A component that needs the service
// stops at the step that needs it, and the callback guard reports it like any other error.
class MissingService : public std::logic_error {
 public:
  explicit MissingService(const ServiceInfo& service);
};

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
