/*
 * Connects a component to the services of its game. Enabling goes to the world, while routines and
 * delayed calls go to the scheduler with this component as owner, so they can be stopped or
 * queried by owner. Delayed calls find their operation by name in the type record and find the
 * component again through its handle when they run.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"

namespace engine {

Component::~Component() {
  // Only a world being freed drops live components without on_disable.
  if (listed_in_) listed_in_->remove(*this);
  // The derived part is already destroyed here, so a callback may compare or forget the pointer
  // but must not use it as its full type.
  if (when_gone_)
    for (auto& f : *when_gone_) f();
}

void Component::when_gone(std::function<void()> f) {
  if (!when_gone_) when_gone_ = std::make_unique<std::vector<std::function<void()>>>();
  when_gone_->push_back(std::move(f));
}

Game& Component::game() const {
  return object_->game();
}

HandleTable& Component::handles() const {
  return object_->handles();
}

const std::string& Component::type_name() const {
  return type_->name;
}

void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is stored even when the world is not told, so is_active_and_enabled reflects it once
  // the object is active.
  if (!object_ || !object_->is_born() || !object_->active_in_hierarchy() || destroying_) return;
  if (on)
    object_->game().world().component_enabled(*this);
  else
    object_->game().world().component_disabled(*this);
}

bool Component::is_active_and_enabled() const {
  return enabled_ && !destroying_ && object_ && object_->active_in_hierarchy();
}

RoutineHandle Component::start_routine(Routine<> routine, std::string_view label) {
  std::string name =
      type_->name + "." + (label.empty() ? std::string("routine") : std::string(label));
  if (!object_->active_in_hierarchy()) {
    // As on the phone: a routine cannot start on an inactive object.
    game().log().error("Coroutine '" + name + "' couldn't be started because the object '" +
                       object_->path() + "' is inactive");
    return {};
  }
  return game().scheduler().start(std::move(routine), this, object_, std::move(name));
}

void Component::stop_routine(const RoutineHandle& handle) {
  game().scheduler().stop(handle);
}

void Component::stop_all_routines() {
  game().scheduler().stop_owned_by(this);
}

void Component::invoke(std::string_view operation, double delay) {
  // A negative rate marks a single call. invoke_repeating raises negative rates to 0 so that they
  // cannot be mistaken for one.
  schedule(operation, delay, -1);
}

void Component::invoke_repeating(std::string_view operation, double delay, double rate) {
  schedule(operation, delay, rate < 0 ? 0 : rate);
}

void Component::schedule(std::string_view operation, double delay, double rate) {
  const OpInfo* op = type_->find_op(operation);
  if (!op) {
    game().log().error("Trying to Invoke method: " + type_->name + "." + std::string(operation) +
                       " couldn't be called.");
    return;
  }
  Game* g = &game();
  // The call captures the handle, not this: once the handle is removed from the table the lookup
  // gives null, and the pending call does nothing.
  Handle self = handle_;
  std::string name(operation);
  g->scheduler().call_later(this, name, delay, rate, [g, self, op, name] {
    auto* c = static_cast<Component*>(g->handles().get(self));
    if (!c || c->destroying_) return;
    // An exception from the operation is logged with the component and operation names and does
    // not reach the scheduler.
    g->guard(c, name, [&] { op->call(*c, Value()); });
  });
}

void Component::cancel_invoke(std::string_view operation) {
  game().scheduler().cancel_calls(this, operation);
}

bool Component::is_invoking(std::string_view operation) const {
  return game().scheduler().has_call(this, operation);
}

}  // namespace engine
