/*
 * Plays one controller state at a time and adds its pose to the object. State changes go through
 * enter(), or through the "next" hop in advance(); both call leave() before the new state is
 * sampled, so one state's offsets never leak into another. advance() moves the time, settles which
 * state that time falls in, then lets apply() write the tracks and the sprite frame. current_
 * points into the controller's own state list, so it must be cleared before controller_ lets go of
 * that controller.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
// No frame has this index, so the first show_frame() after leave() sets its sprite even if the new
// state starts on the same index.
constexpr std::size_t kNoFrame = static_cast<std::size_t>(-1);
}

void Animator::register_type(TypeRegistry& types) {
  types.add<Animator>("Animator")
      .field("controller", &Animator::controller_)
      .field("defaultState", &Animator::default_state_)
      .op("SetTrigger", &Animator::set_trigger)
      .op("Rebind", &Animator::rebind)
      .op("Play", &Animator::play);
}

const std::string& Animator::state() const {
  static const std::string kNone;
  return current_ ? current_->name : kNone;
}

std::string Animator::default_state() const {
  if (!default_state_.empty() || !controller_) return default_state_;
  return controller_->default_state();
}

// A configured name the controller lacks costs a warning, not a failure: the controller's own
// default, which parse() has checked, is used instead.
const AnimState* Animator::default_state_ptr() const {
  if (!controller_) return nullptr;
  if (!default_state_.empty()) {
    if (const AnimState* s = controller_->find(default_state_)) return s;
    game().log().warning("Animator on " + object().path() + ": '" + controller_->path +
                         "' has no state '" + default_state_ + "'; starting in '" +
                         controller_->default_state() + "'");
  }
  return controller_->find(controller_->default_state());
}

void Animator::set_controller(std::shared_ptr<AnimatorController> controller) {
  // Must come first: it takes the old offsets off and drops current_ while the old controller
  // still owns that state.
  enter(nullptr);
  controller_ = std::move(controller);
  pending_trigger_.clear();
  if (is_active_and_enabled()) enter(default_state_ptr());
}

void Animator::set_trigger(std::string trigger) {
  if (!controller_) return;
  const AnimState* target = controller_->trigger_target(trigger);
  if (!target) return;
  if (!is_active_and_enabled()) {
    // Only a trigger known to the controller gets here, and a later one replaces it; one trigger
    // waits at a time.
    pending_trigger_ = std::move(trigger);
    return;
  }
  enter(target);
}

void Animator::rebind() {
  pending_trigger_.clear();
  enter(default_state_ptr());
}

void Animator::play(std::string state) {
  if (!controller_) return;
  if (const AnimState* s = controller_->find(state)) enter(s);
}

void Animator::on_enable() {
  // A state kept from before a disable carries on from its old time.
  if (!current_) enter(default_state_ptr());
  if (!pending_trigger_.empty()) set_trigger(std::exchange(pending_trigger_, {}));
}

void Animator::update() {
  if (current_) advance(game().clock().delta_time());
}

void Animator::leave() {
  Object& o = object();
  // Subtracting what was applied keeps other movement: at x 8 with an offset of 1, the object goes
  // to 7.
  o.set_local_position(o.local_position() - applied_position_);
  o.set_local_rotation(o.local_rotation() - applied_rotation_);
  o.set_local_scale(o.local_scale() - applied_scale_);
  applied_position_ = applied_rotation_ = applied_scale_ = Vec3{};
  frame_ = kNoFrame;
}

void Animator::enter(const AnimState* state, float time) {
  leave();
  current_ = state;
  time_ = 0;
  if (current_) advance(time);
}

void Animator::advance(float dt) {
  time_ += dt;
  // Each hop follows one "next"; the bound stops a ring of empty states from spinning forever.
  for (std::size_t hops = 0; hops <= controller_->states().size(); ++hops) {
    const AnimState& s = *current_;
    if (s.loop) {
      // A zero length is skipped because fmod by 0 gives NaN.
      if (s.length > 0) time_ = std::fmod(time_, s.length);
      break;
    }
    if (time_ < s.length) break;
    const AnimState* next = s.next.empty() ? nullptr : controller_->find(s.next);
    if (!next) {
      time_ = s.length;
      break;
    }
    // The time left over counts toward the next state: at 0.65 s in a 0.5 s state, the next one
    // begins at 0.15 s.
    time_ -= s.length;
    leave();
    current_ = next;
  }
  apply();
}

void Animator::apply() {
  const AnimState& s = *current_;
  Object& o = object();
  // Swaps the old offset for the new one: at 3.2 with 0.2 applied and 0.5 sampled, the result is
  // 3.5. A channel without keys is not written.
  auto offset = [&](const KeyTrack& track, Vec3& applied, Vec3 current, auto set) {
    if (track.empty() && applied == Vec3{}) return;
    const Vec3 now = track.sample(time_);
    (o.*set)(current - applied + now);
    applied = now;
  };
  offset(s.position, applied_position_, o.local_position(), &Object::set_local_position);
  offset(s.rotation, applied_rotation_, o.local_rotation(), &Object::set_local_rotation);
  offset(s.scale, applied_scale_, o.local_scale(), &Object::set_local_scale);
  if (!s.frames.empty()) show_frame(s.frame_at(time_));
}

void Animator::show_frame(std::size_t frame) {
  if (frame == frame_) return;
  frame_ = frame;
  if (auto* r = object().get_component<SpriteRenderer>()) r->set_sprite(current_->frames[frame]);
}

void Animator::write_state(nlohmann::json& out) const {
  out["state"] = state();
}

}  // namespace engine
