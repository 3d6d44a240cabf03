// Animator: runs one state of its controller at a time on game time, so it stands still at time
// scale 0 and while disabled. Triggers move it to the state the controller names for them;
// rebind() restarts it from the default state.
// Transform keys are offsets: each frame the animator moves the object by the change of its
// offset, so tweens, physics and scripts that move the same object add to it rather than fight it,
// and leaving a state takes exactly that state's offsets back off.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class AnimatorController;
struct AnimState;
class TypeRegistry;

class Animator : public Component {
 public:
  // Fields "controller", "defaultState"; operations "SetTrigger", "Rebind", "Play".
  static void register_type(TypeRegistry& types);

  // Moves to the trigger's target state, from its start (even when already there). Unknown
  // triggers do nothing. While disabled or inactive the trigger waits and is taken on enable.
  void set_trigger(std::string trigger);
  // Restarts from the default state; a waiting trigger is dropped.
  void rebind();
  // Enters a state by name, from its start; unknown names do nothing.
  void play(std::string state);
  // The current state's name; empty before the first state (or without a controller).
  const std::string& state() const;
  float state_time() const { return time_; }

  const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
  void set_controller(std::shared_ptr<AnimatorController> controller);
  // The "defaultState" field, or the controller's default when the field is empty.
  std::string default_state() const;
  void set_default_state(std::string state) { default_state_ = std::move(state); }

  void on_enable() override;
  void update() override;
  // "state".
  void write_state(nlohmann::json& out) const override;

 private:
  const AnimState* default_state_ptr() const;
  // Takes the current state's offsets off: the next state starts from the resting pose.
  void leave();
  void enter(const AnimState* state, float time = 0);
  void advance(float dt);
  void apply();
  void show_frame(std::size_t frame);

  std::shared_ptr<AnimatorController> controller_;
  std::string default_state_;

  const AnimState* current_ = nullptr;
  float time_ = 0;
  std::size_t frame_ = static_cast<std::size_t>(-1);
  std::string pending_trigger_;
  Vec3 applied_position_, applied_rotation_, applied_scale_;
};

}  // namespace engine
