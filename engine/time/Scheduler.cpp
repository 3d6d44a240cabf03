/*
 * Resumes suspended coroutines and fires delayed calls in two frame phases, run_due and
 * run_end_of_frame, judging time by a Clock that has to be advanced before them. A started routine
 * runs until it suspends; its awaitable files a wait here, which a later phase turns into the next
 * resume. After a resume or a cancel, finish_if_over decides whether the root frame can be freed.
 * Delayed calls live in a map by id, and the heap of due times and the per-owner index refer to
 * them by that id.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>

namespace engine {

Scheduler::~Scheduler() {
  for (auto& s : routines_) {
    // Only a suspended frame may be destroyed, so one that is executing is left alone; child
    // frames go with their root.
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
  // Listed before the first resume, because a routine that ends without waiting is erased again
  // inside resume; the returned handle then reports not running.
  routines_.push_back(state);
  RoutineHandle handle(state);
  resume(state, h);
  return handle;
}

void Scheduler::resume(const std::shared_ptr<RoutineState>& s, std::coroutine_handle<> h) {
  // A nested resume must not clear the flag, or finish_if_over would free a frame that is still
  // executing.
  const bool outer = !s->running;
  s->running = true;
  h.resume();
  if (outer) s->running = false;
  finish_if_over(s);
}

void Scheduler::finish_if_over(const std::shared_ptr<RoutineState>& s) {
  if (s->running || !s->root) return;
  if (!s->done && !s->cancelled) return;
  // A routine cancelled while suspended never reaches done, so it reports no error.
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
  // cancel can erase from routines_, so the loop walks a copy.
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
  // At game time 2.0 a 1.5 s wait is due at 3.5, which takes 3 real seconds at time scale 0.5.
  const double now = realtime ? clock_.real_time() : clock_.game_time();
  waits_.push_back(
      {realtime ? Kind::RealTime : Kind::GameTime, clock_.frame(), now + seconds, s, h, nullptr});
}

void Scheduler::wait_next_frame(const std::shared_ptr<RoutineState>& s, std::coroutine_handle<> h) {
  waits_.push_back({Kind::NextFrame, clock_.frame(), 0, s, h, nullptr});
}

void Scheduler::wait_end_of_frame(const std::shared_ptr<RoutineState>& s,
                                  std::coroutine_handle<> h) {
  // The kind has no effect here, since run_end_of_frame resumes its list without asking is_due.
  end_of_frame_.push_back({Kind::NextFrame, clock_.frame(), 0, s, h, nullptr});
}

void Scheduler::wait_until(const std::shared_ptr<RoutineState>& s, std::coroutine_handle<> h,
                           std::function<bool()> ready) {
  waits_.push_back({Kind::Condition, clock_.frame(), 0, s, h, std::move(ready)});
}

bool Scheduler::is_due(const Wait& w) const {
  // Even a wait of 0 s registered in frame 10 ends in frame 11 at the earliest.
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

bool Scheduler::due_later(const Due& a, const Due& b) {
  // The standard heap functions keep the greatest element in front, so the later entry has to
  // compare as less.
  return a.due != b.due ? a.due > b.due : a.id > b.id;
}

void Scheduler::push_due(double due, uint64_t id) {
  due_.push_back({due, id});
  std::push_heap(due_.begin(), due_.end(), due_later);
}

void Scheduler::call_later(const void* owner, std::string name, double delay, double repeat,
                           std::function<void()> fn) {
  const uint64_t id = next_call_++;
  const double due = clock_.game_time() + delay;
  calls_.emplace(id, Call{owner, std::move(name), due, repeat, clock_.frame(), std::move(fn)});
  calls_of_[owner].insert(id);
  push_due(due, id);
}

void Scheduler::remove_call(uint64_t id) {
  auto it = calls_.find(id);
  if (it == calls_.end()) return;
  if (auto of = calls_of_.find(it->second.owner); of != calls_of_.end()) {
    of->second.erase(id);
    // An owner's set is dropped once empty, because has_call without a name answers true whenever
    // the owner has an entry.
    if (of->second.empty()) calls_of_.erase(of);
  }
  calls_.erase(it);  // its heap entry is skipped when it comes up
}

void Scheduler::cancel_calls(const void* owner, std::string_view name) {
  auto of = calls_of_.find(owner);
  if (of == calls_of_.end()) return;
  // remove_call erases from the set being walked and may drop the set itself, so the ids are
  // gathered first.
  std::vector<uint64_t> doomed;
  for (uint64_t id : of->second)
    if (name.empty() || calls_.at(id).name == name) doomed.push_back(id);
  for (uint64_t id : doomed) remove_call(id);
}

bool Scheduler::has_call(const void* owner, std::string_view name) const {
  auto of = calls_of_.find(owner);
  if (of == calls_of_.end()) return false;
  return name.empty() || std::any_of(of->second.begin(), of->second.end(),
                                     [&](uint64_t id) { return calls_.at(id).name == name; });
}

void Scheduler::run_due() {
  // Delayed calls first, in registration order. Calls added while running wait for a later frame.
  const double now = clock_.game_time() + kTimeTolerance;
  // With 10 live calls the rebuild starts above 84 entries.
  if (due_.size() > 2 * calls_.size() + 64) {
    // Mostly cancelled entries: rebuild rather than carry them until their time comes.
    due_.clear();
    for (const auto& [id, c] : calls_) due_.push_back({c.due, id});
    std::make_heap(due_.begin(), due_.end(), due_later);
  }
  ready_.clear();
  not_yet_.clear();
  while (!due_.empty() && due_.front().due <= now) {
    std::pop_heap(due_.begin(), due_.end(), due_later);
    const Due d = due_.back();
    due_.pop_back();
    auto it = calls_.find(d.id);
    if (it == calls_.end()) continue;  // cancelled
    // Pushed straight back, such an entry would surface again at once and the loop would never
    // end.
    if (it->second.frame >= clock_.frame())
      not_yet_.push_back(d);  // asked in this very frame
    else
      ready_.push_back(d.id);
  }
  for (const Due& d : not_yet_) push_due(d.due, d.id);
  // The heap yields due order; sorting by id means call 3 due at 1.01 runs before call 5 due at
  // 1.0.
  std::sort(ready_.begin(), ready_.end());
  for (uint64_t id : ready_) {
    auto it = calls_.find(id);
    if (it == calls_.end()) continue;  // cancelled by a call before it in this frame
    Call& c = it->second;
    std::function<void()> fn;
    if (c.repeat >= 0) {
      // Copied because fn may cancel its own call, which destroys the stored one. The next time
      // counts from the due time, not from now: a 0.5 s repeat due at 1.0 but run at 1.01 is next
      // due at 1.5.
      fn = c.fn;
      c.due += c.repeat;
      c.frame = clock_.frame();
      push_due(c.due, id);
    } else {
      // Moved out and removed before it runs, so has_call no longer sees it and fn may ask for the
      // same name again.
      fn = std::move(c.fn);
      remove_call(id);
    }
    fn();
  }

  // Three buffers take turns so a frame with thousands of waiting routines allocates nothing.
  pending_.swap(waits_);
  kept_.clear();
  for (auto& w : pending_) {
    // The frame behind the handle may already be freed, so this check comes before the handle or
    // the condition is used.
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
  // Swapped out first: a routine that waits for the end of frame again lands in the emptied list
  // and is resumed by the next run of this phase.
  std::vector<Wait> pending;
  pending.swap(end_of_frame_);
  for (auto& w : pending) {
    if (w.state->cancelled || w.state->done) continue;
    resume(w.state, w.handle);
  }
}

}  // namespace engine
