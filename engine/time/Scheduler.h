// Resumes waiting routines and runs delayed and repeating named calls, once a frame, in the
// order they were registered. Game-time waits and calls stand still at time scale 0. Pending
// calls wait in a heap of due times, so thousands of them cost nothing until they are due.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/time/Clock.h"
#include "engine/time/Routine.h"

namespace engine {

class Scheduler {
 public:
  // Called with the routine's label and the error when a routine ends with an exception.
  using ErrorHandler = std::function<void(const std::string& label, std::exception_ptr)>;

  explicit Scheduler(const Clock& clock) : clock_(clock) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  void set_error_handler(ErrorHandler handler) { on_error_ = std::move(handler); }

  // Runs `routine` at once up to its first wait. `owner` is the component that starts it and
  // `owner_object` its object (either may be null for engine-owned routines).
  RoutineHandle start(Routine<> routine, const void* owner, const void* owner_object,
                      std::string label);
  void stop(const RoutineHandle& handle);
  // Stops every routine of a component (destroyed) or of an object (deactivated or destroyed).
  void stop_owned_by(const void* owner);
  void stop_on_object(const void* owner_object);

  // Delayed and repeating calls in game time. `repeat` < 0 means once.
  void call_later(const void* owner, std::string name, double delay, double repeat,
                  std::function<void()> fn);
  void cancel_calls(const void* owner, std::string_view name = {});
  bool has_call(const void* owner, std::string_view name = {}) const;

  // Frame phases.
  void run_due();
  void run_end_of_frame();

  std::size_t waiting_count() const { return waits_.size() + end_of_frame_.size(); }
  std::size_t routine_count() const;

  // Used by the awaitables of Waits.h.
  void wait_seconds(const std::shared_ptr<RoutineState>& s, std::coroutine_handle<> h,
                    double seconds, bool realtime);
  void wait_next_frame(const std::shared_ptr<RoutineState>& s, std::coroutine_handle<> h);
  void wait_end_of_frame(const std::shared_ptr<RoutineState>& s, std::coroutine_handle<> h);
  void wait_until(const std::shared_ptr<RoutineState>& s, std::coroutine_handle<> h,
                  std::function<bool()> ready);

 private:
  enum class Kind : uint8_t { GameTime, RealTime, NextFrame, Condition };
  struct Wait {
    Kind kind;
    int64_t frame;  // frame of registration: no wait ends in the frame it began
    double due;
    std::shared_ptr<RoutineState> state;
    std::coroutine_handle<> handle;
    std::function<bool()> ready;
  };
  struct Call {
    const void* owner;
    std::string name;
    double due;
    double repeat;
    int64_t frame;
    std::function<void()> fn;
  };
  // A call's next due time in the heap; ids grow with each call_later, so they also give the
  // order the calls were asked in.
  struct Due {
    double due;
    uint64_t id;
  };

  bool is_due(const Wait& w) const;
  void resume(const std::shared_ptr<RoutineState>& s, std::coroutine_handle<> h);
  void finish_if_over(const std::shared_ptr<RoutineState>& s);
  void cancel(const std::shared_ptr<RoutineState>& s);

  const Clock& clock_;
  ErrorHandler on_error_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<Wait> waits_;
  std::vector<Wait> pending_;  // run_due's working buffers, kept for their capacity
  std::vector<Wait> kept_;
  std::vector<Wait> end_of_frame_;
  // The heap's order: the earliest due time on top, then the call asked first.
  static bool due_later(const Due& a, const Due& b);
  void push_due(double due, uint64_t id);
  void remove_call(uint64_t id);

  // Pending calls by id, a min-heap of their due times (a frame looks only at the calls that are
  // due, not at all of them), and the ids of each owner's calls for cancelling.
  std::unordered_map<uint64_t, Call> calls_;
  std::vector<Due> due_;
  std::unordered_map<const void*, std::unordered_set<uint64_t>> calls_of_;
  std::vector<Due> not_yet_;  // run_due's working buffers, kept for their capacity
  std::vector<uint64_t> ready_;
  uint64_t next_call_ = 1;
};

}  // namespace engine
