// The one timing mechanism behind both tween services: a tween is a target object, a duration,
// a delay, an easing curve, a loop mode and an action that writes the eased value. The services
// decide what a tween moves; the runner alone decides when and how far, so timing rules (delay,
// leftover time, loops, zero length, dead targets) live in exactly one place.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/tween/Easing.h"

namespace engine {

class Object;
class TweenRunner;

// What a tween does to its object. begin() runs once, when the delay is over, and reads the
// values to move from: a tween starts from wherever its object is at that moment, not where it
// was when it was asked for. apply() writes the value at eased fraction f: 0 is the start value,
// 1 the end value, and curves such as Back or Elastic overshoot either side.
class TweenAction {
 public:
  virtual ~TweenAction() = default;
  virtual void begin(Object& /*target*/) {}
  virtual void apply(Object& target, float f) = 0;
};

// start + (end - start) * f, but exactly `end` at f = 1, so a finished tween leaves its object on
// the target even for values such as 0.1 that binary floats cannot hold.
inline float tween_lerp(float start, float end, float f) {
  if (f == 1) return end;
  return start + (end - start) * f;
}

// A running tween replaces the one on the same object and channel. Tweens on kNoChannel replace
// nothing and are replaced by nothing.
using TweenChannel = int;
inline constexpr TweenChannel kNoChannel = -1;

struct TweenDefinition {
  float duration = 1;  // seconds of game time per pass; 0 or less jumps to the end
  float delay = 0;     // seconds of game time before the first pass begins
  Ease ease = Ease::Linear;
  LoopType loop = LoopType::None;  // PingPong plays every other pass backwards
  int plays = 1;                   // passes in all, at least 1; -1 plays forever
  TweenChannel channel = kNoChannel;
  std::unique_ptr<TweenAction> action;
  // Runs once after the last pass while the target still lives; never for endless tweens.
  std::function<void()> on_complete;
};

// A caller's grip on one tween. It goes stale, harmlessly, when the tween ends or is replaced:
// every call on a stale handle does nothing. It must not outlive the Game.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(TweenRunner* runner, Handle id) : runner_(runner), id_(id) {}

  TweenHandle& set_ease(Ease ease);
  // `plays` passes in all (-1: forever). LoopType::None with more than one pass restarts each
  // pass, like Loop; PingPong (yoyo) plays every other pass backwards.
  TweenHandle& set_loops(int plays, LoopType type = LoopType::Loop);
  TweenHandle& set_delay(float seconds);
  TweenHandle& on_complete(std::function<void()> fn);
  bool is_running() const;
  // Stops where it is, without the completion call.
  void kill();
  Handle id() const { return id_; }

 private:
  TweenRunner* runner_ = nullptr;
  Handle id_;
};

class TweenRunner {
 public:
  // Exceptions thrown by actions or completion calls end their tween and go here, with the
  // tween's object when it still lives.
  using ErrorHandler = std::function<void(const Object* target, std::exception_ptr)>;

  explicit TweenRunner(HandleTable& objects) : objects_(objects) {}
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  void set_error_handler(ErrorHandler handler) { on_error_ = std::move(handler); }

  // Starts a tween on `target`; the one on the same channel, if any, stops where it is first.
  // `frame` is the current frame number: a tween gets no time from the frame it was started in,
  // because that frame's time had passed before it was asked for.
  TweenHandle start(Object& target, TweenDefinition description, int64_t frame);

  // Moves every tween on by `dt` seconds of game time, as of frame `frame`. Tweens started by
  // completion calls during this advance first move in the next one.
  void advance(double dt, int64_t frame);

  // The running tween of `target` on `channel`, or null.
  const TweenDefinition* find(const Object& target, TweenChannel channel) const;
  Handle find_id(const Object& target, TweenChannel channel) const;
  // Ends tweens where they are, without completion calls.
  void stop(Handle id);
  void stop_channel(const Object& target, TweenChannel channel);
  void stop_all(const Object& target);
  // The object is being destroyed: its tweens end quietly.
  void object_destroyed(const Object& target);

  bool is_running(Handle id) const { return get(id) != nullptr; }
  std::size_t count() const { return live_; }
  // For TweenHandle: the settings of a running tween, or null once it has ended.
  TweenDefinition* description(Handle id);

 private:
  struct Tween {
    Handle id;
    Handle target;
    TweenDefinition description;
    int64_t start_frame = 0;
    double elapsed = 0;  // game seconds since the request, delay included
    bool begun = false;
    bool done = false;
  };

  Tween* get(Handle id) const { return static_cast<Tween*>(ids_.get(id)); }
  void step(Tween& t, double dt, int64_t frame);
  // Ends a tween: it leaves every index at once, its memory goes at the next sweep.
  void finish(Tween& t);
  void sweep();
  static uint64_t channel_key(Handle target, TweenChannel channel);

  HandleTable& objects_;
  HandleTable ids_;
  ErrorHandler on_error_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  std::unordered_map<uint64_t, Tween*> by_channel_;
  // Tweens per object slot, so that destroying an object without tweens costs one look-up.
  std::unordered_map<uint32_t, int> per_object_;
  std::size_t live_ = 0;
};

}  // namespace engine
