// The things a routine can wait for: game seconds, real seconds, the next frame, the end of
// the frame, a condition polled once a frame (another routine, an engine operation).
#pragma once

#include <coroutine>
#include <functional>
#include <memory>

#include "engine/time/AsyncOperation.h"
#include "engine/time/Routine.h"
#include "engine/time/Scheduler.h"

namespace engine {

namespace detail {
template <class P>
RoutineState& state_of(std::coroutine_handle<P> h) {
  return *h.promise().state;
}
}  // namespace detail

struct WaitSeconds {
  double seconds;
  bool realtime;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    auto& s = detail::state_of(h);
    s.scheduler->wait_seconds(h.promise().state, h, seconds, realtime);
  }
  void await_resume() const noexcept {}
};

struct WaitFrame {
  bool end_of_frame;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    auto& s = detail::state_of(h);
    if (end_of_frame)
      s.scheduler->wait_end_of_frame(h.promise().state, h);
    else
      s.scheduler->wait_next_frame(h.promise().state, h);
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> ready;
  bool await_ready() const { return ready(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    auto& s = detail::state_of(h);
    s.scheduler->wait_until(h.promise().state, h, ready);
  }
  void await_resume() const noexcept {}
};

// Waits `seconds` of game time: stands still while the time scale is 0.
inline WaitSeconds wait_seconds(double seconds) {
  return {seconds, false};
}
// Waits `seconds` of real time, whatever the time scale.
inline WaitSeconds wait_realtime(double seconds) {
  return {seconds, true};
}
inline WaitFrame next_frame() {
  return {false};
}
// Resumes after this frame has been drawn (screen capture reads the finished frame here).
inline WaitFrame end_of_frame() {
  return {true};
}
inline WaitUntil wait_until(std::function<bool()> ready) {
  return {std::move(ready)};
}

// Waits for a routine started elsewhere to end.
inline WaitUntil wait_for(RoutineHandle h) {
  return {[h] { return !h.running(); }};
}

// `co_await wait_for(op)` waits for an engine operation and hands it back for its result.
template <class Op>
struct WaitOperation {
  std::shared_ptr<Op> op;
  bool await_ready() const { return !op || op->is_done(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    auto& s = detail::state_of(h);
    auto o = op;
    s.scheduler->wait_until(h.promise().state, h, [o] { return o->is_done(); });
  }
  std::shared_ptr<Op> await_resume() const { return op; }
};

template <class Op>
requires std::is_base_of_v<AsyncOperation, Op> WaitOperation<Op> wait_for(std::shared_ptr<Op> op) {
  return {std::move(op)};
}

}  // namespace engine
