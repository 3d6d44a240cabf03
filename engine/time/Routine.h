// Routines: C++20 coroutines that spread a component's work over frames.
// A routine runs at once up to its first wait; the Scheduler resumes it when the wait is over.
// `co_await` a Routine<T> to run it as a child and read its result.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {

class Scheduler;

// Shared by a started routine and every child routine it awaits.
struct RoutineState {
  Scheduler* scheduler = nullptr;
  const void* owner = nullptr;         // the component that started it
  const void* owner_object = nullptr;  // its object: deactivation stops the routine
  std::string label;                   // "Type.operation" for error lines
  std::coroutine_handle<> root;
  bool running = false;
  bool done = false;
  bool cancelled = false;
  std::exception_ptr error;
};

namespace detail {

struct PromiseBase {
  std::shared_ptr<RoutineState> state;
  std::coroutine_handle<> continuation;  // the parent routine awaiting this one
  std::exception_ptr error;

  std::suspend_always initial_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      auto& p = h.promise();
      if (p.continuation) return p.continuation;
      // A root routine ends: the scheduler frees its frame once resume() returns.
      if (p.state) {
        p.state->done = true;
        p.state->error = p.error;
      }
      return std::noop_coroutine();
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
};

template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
};

template <>
struct Promise<void> : PromiseBase {
  void return_void() {}
};

}  // namespace detail

template <class T = void>
class [[nodiscard]] Routine {
 public:
  struct promise_type : detail::Promise<T> {
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  // Gives up ownership of the frame (the scheduler owns started routines).
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a child: it runs at once inside the parent's routine and the parent resumes
  // when it ends, with its result; its errors surface in the parent.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    handle_.promise().state = parent.promise().state;
    handle_.promise().continuation = parent;
    return handle_;
  }
  T await_resume() {
    if (!handle_) throw std::logic_error("awaited an empty routine");
    auto& p = handle_.promise();
    if (p.error) std::rethrow_exception(p.error);
    if constexpr (!std::is_void_v<T>) {
      return std::move(*p.value);
    }
  }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// What start_routine returns: lets the starter stop the routine or ask whether it still runs.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool running() const {
    auto s = state_.lock();
    return s && !s->done && !s->cancelled;
  }
  std::shared_ptr<RoutineState> state() const { return state_.lock(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

}  // namespace engine
