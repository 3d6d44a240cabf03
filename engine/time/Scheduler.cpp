#include "engine/time/Scheduler.h"

#include <algorithm>

namespace engine {

Scheduler::~Scheduler() {
  for (auto& s : routines_) {
    if (s->root && !s->running) s->root.destroy();
    s->root = {};
  }
}

RoutineHandle Scheduler::start(Routine<> routine, const void* owner, const void* owner_object,
                               std::string label) {
  auto state = std::make_shared<RoutineState>();
  state->scheduler = this;
  state->owner = owner;
  state->owner_object = owner_object;
  state->label = std::move(label);
  auto h = routine.release();
  if (!h) return {};
  h.promise().state = state;
  state->root = h;
  routines_.push_back(state);
  RoutineHandle handle(state);
  resume(state, h);
  return handle;
}

void Scheduler::resume(const std::shared_ptr<RoutineState>& s, std::coroutine_handle<> h) {
  const bool outer = !s->running;
  s->running = true;
  h.resume();
  if (outer) s->running = false;
  finish_if_over(s);
}

void Scheduler::finish_if_over(const std::shared_ptr<RoutineState>& s) {
  if (s->running || !s->root) return;
  if (!s->done && !s->cancelled) return;
  if (s->done && s->error && on_error_) on_error_(s->label, s->error);
  s->root.destroy();
  s->root = {};
  std::erase(routines_, s);
}

void Scheduler::cancel(const std::shared_ptr<RoutineState>& s) {
  if (s->done || s->cancelled) return;
  s->cancelled = true;
  // A routine that stops itself is freed when it next suspends.
  finish_if_over(s);
}

void Scheduler::stop(const RoutineHandle& handle) {
  if (auto s = handle.state()) cancel(s);
}

void Scheduler::stop_owned_by(const void* owner) {
  auto copy = routines_;
  for (auto& s : copy)
    if (s->owner == owner) cancel(s);
}

void Scheduler::stop_on_object(const void* owner_object) {
  auto copy = routines_;
  for (auto& s : copy)
    if (s->owner_object == owner_object) cancel(s);
}

std::size_t Scheduler::routine_count() const {
  return routines_.size();
}

void Scheduler::wait_seconds(const std::shared_ptr<RoutineState>& s, std::coroutine_handle<> h,
                             double seconds, bool realtime) {
  const double now = realtime ? clock_.real_time() : clock_.game_time();
  waits_.push_back(
      {realtime ? Kind::RealTime : Kind::GameTime, clock_.frame(), now + seconds, s, h, nullptr});
}

void Scheduler::wait_next_frame(const std::shared_ptr<RoutineState>& s, std::coroutine_handle<> h) {
  waits_.push_back({Kind::NextFrame, clock_.frame(), 0, s, h, nullptr});
}

void Scheduler::wait_end_of_frame(const std::shared_ptr<RoutineState>& s,
                                  std::coroutine_handle<> h) {
  end_of_frame_.push_back({Kind::NextFrame, clock_.frame(), 0, s, h, nullptr});
}

void Scheduler::wait_until(const std::shared_ptr<RoutineState>& s, std::coroutine_handle<> h,
                           std::function<bool()> ready) {
  waits_.push_back({Kind::Condition, clock_.frame(), 0, s, h, std::move(ready)});
}

bool Scheduler::is_due(const Wait& w) const {
  if (w.frame >= clock_.frame()) return false;
  switch (w.kind) {
    case Kind::GameTime:
      return clock_.game_time() + kTimeTolerance >= w.due;
    case Kind::RealTime:
      return clock_.real_time() + kTimeTolerance >= w.due;
    case Kind::NextFrame:
      return true;
    case Kind::Condition:
      return w.ready();
  }
  return false;
}

void Scheduler::call_later(const void* owner, std::string name, double delay, double repeat,
                           std::function<void()> fn) {
  calls_.push_back(
      {owner, std::move(name), clock_.game_time() + delay, repeat, clock_.frame(), std::move(fn)});
}

void Scheduler::cancel_calls(const void* owner, std::string_view name) {
  for (auto& c : calls_)
    if (c.owner == owner && (name.empty() || c.name == name)) c.cancelled = true;
  if (!running_calls_) std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

bool Scheduler::has_call(const void* owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.owner == owner && (name.empty() || c.name == name);
  });
}

void Scheduler::run_due() {
  // Delayed calls first, in registration order. Calls added while running wait for a later frame.
  running_calls_ = true;
  const std::size_t count = calls_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (calls_[i].cancelled || calls_[i].frame >= clock_.frame()) continue;
    if (clock_.game_time() + kTimeTolerance < calls_[i].due) continue;
    auto fn = calls_[i].fn;  // the call may add calls and reallocate the vector
    if (calls_[i].repeat >= 0) {
      calls_[i].due += calls_[i].repeat;
      calls_[i].frame = clock_.frame();
    } else {
      calls_[i].cancelled = true;
    }
    fn();
  }
  running_calls_ = false;
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });

  // Three buffers take turns so a frame with thousands of waiting routines allocates nothing.
  pending_.swap(waits_);
  kept_.clear();
  for (auto& w : pending_) {
    if (w.state->cancelled || w.state->done) continue;
    if (!is_due(w)) {
      kept_.push_back(std::move(w));
      continue;
    }
    resume(w.state, w.handle);
  }
  pending_.clear();
  // Waits registered while resuming come after the ones still waiting from before.
  kept_.insert(kept_.end(), std::make_move_iterator(waits_.begin()),
               std::make_move_iterator(waits_.end()));
  waits_.clear();
  waits_.swap(kept_);
}

void Scheduler::run_end_of_frame() {
  std::vector<Wait> pending;
  pending.swap(end_of_frame_);
  for (auto& w : pending) {
    if (w.state->cancelled || w.state->done) continue;
    resume(w.state, w.handle);
  }
}

}  // namespace engine
