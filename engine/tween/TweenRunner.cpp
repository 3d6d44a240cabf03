// Tween timing. Time is kept per tween as game seconds since the request, so delays, passes and
// the leftover of a frame that ends a pass all come out of one subtraction, and a pass that ends
// mid-frame carries the rest of the frame into the next pass instead of losing it.
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"

namespace engine {
namespace {

// Durations and delays arrive as floats (0.3f is a hair over 0.3) while frame times are sums of
// 1/60 in double (60 of them may fall a hair under one second). A microsecond of slack, far below
// a frame, keeps a pass that is due by arithmetic from slipping to the next frame.
constexpr double kEpsilon = 1e-6;

float finite_or_zero(float v) {
  return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

// ---- TweenHandle -----------------------------------------------------------------------------

TweenHandle& TweenHandle::set_ease(Ease ease) {
  if (TweenDefinition* s = runner_ ? runner_->description(id_) : nullptr) s->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::set_loops(int plays, LoopType type) {
  if (TweenDefinition* s = runner_ ? runner_->description(id_) : nullptr) {
    s->plays = plays < 0 ? -1 : std::max(plays, 1);
    s->loop = type;
  }
  return *this;
}

TweenHandle& TweenHandle::set_delay(float seconds) {
  if (TweenDefinition* s = runner_ ? runner_->description(id_) : nullptr) s->delay = seconds;
  return *this;
}

TweenHandle& TweenHandle::on_complete(std::function<void()> fn) {
  if (TweenDefinition* s = runner_ ? runner_->description(id_) : nullptr)
    s->on_complete = std::move(fn);
  return *this;
}

bool TweenHandle::is_running() const {
  return runner_ && runner_->is_running(id_);
}

void TweenHandle::kill() {
  if (runner_) runner_->stop(id_);
}

// ---- TweenRunner -----------------------------------------------------------------------------

uint64_t TweenRunner::channel_key(Handle target, TweenChannel channel) {
  // One live object per slot at a time; the generation is checked on every look-up instead.
  return (static_cast<uint64_t>(target.slot) << 16) | static_cast<uint16_t>(channel);
}

TweenHandle TweenRunner::start(Object& target, TweenDefinition description, int64_t frame) {
  if (description.channel != kNoChannel) stop_channel(target, description.channel);
  description.duration = finite_or_zero(description.duration);
  description.delay = finite_or_zero(description.delay);
  if (description.plays == 0) description.plays = 1;

  auto owned = std::make_unique<Tween>();
  Tween& t = *owned;
  t.id = ids_.add(&t);
  t.target = target.handle();
  t.description = std::move(description);
  t.start_frame = frame;
  tweens_.push_back(std::move(owned));
  if (t.description.channel != kNoChannel)
    by_channel_[channel_key(t.target, t.description.channel)] = &t;
  ++per_object_[t.target.slot];
  ++live_;
  return TweenHandle(this, t.id);
}

TweenDefinition* TweenRunner::description(Handle id) {
  Tween* t = get(id);
  return t ? &t->description : nullptr;
}

const TweenDefinition* TweenRunner::find(const Object& target, TweenChannel channel) const {
  const Handle id = find_id(target, channel);
  const Tween* t = get(id);
  return t ? &t->description : nullptr;
}

Handle TweenRunner::find_id(const Object& target, TweenChannel channel) const {
  auto it = by_channel_.find(channel_key(target.handle(), channel));
  if (it == by_channel_.end() || it->second->target != target.handle()) return {};
  return it->second->id;
}

void TweenRunner::stop(Handle id) {
  if (Tween* t = get(id)) finish(*t);
}

void TweenRunner::stop_channel(const Object& target, TweenChannel channel) {
  stop(find_id(target, channel));
}

void TweenRunner::stop_all(const Object& target) {
  auto it = per_object_.find(target.handle().slot);
  if (it == per_object_.end()) return;
  for (auto& t : tweens_)
    if (!t->done && t->target == target.handle()) finish(*t);
}

void TweenRunner::object_destroyed(const Object& target) {
  stop_all(target);
}

void TweenRunner::finish(Tween& t) {
  if (t.done) return;
  t.done = true;
  if (t.description.channel != kNoChannel) {
    auto it = by_channel_.find(channel_key(t.target, t.description.channel));
    if (it != by_channel_.end() && it->second == &t) by_channel_.erase(it);
  }
  auto count = per_object_.find(t.target.slot);
  if (count != per_object_.end() && --count->second <= 0) per_object_.erase(count);
  ids_.remove(t.id);
  --live_;
}

void TweenRunner::advance(double dt, int64_t frame) {
  // Tweens added by completion calls wait for the next advance; the index keeps them out.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Tween& t = *tweens_[i];
    if (t.done) continue;
    try {
      step(t, dt, frame);
    } catch (...) {
      // `t` may have been replaced by a completion call that threw after starting a new tween;
      // finish() is a no-op for a tween that has already ended.
      Tween& failed = *tweens_[i];
      finish(failed);
      if (on_error_)
        on_error_(static_cast<const Object*>(objects_.get(failed.target)),
                  std::current_exception());
    }
  }
  sweep();
}

void TweenRunner::step(Tween& t, double dt, int64_t frame) {
  auto* object = static_cast<Object*>(objects_.get(t.target));
  if (!object || object->is_destroying()) {
    // Gone (or going at the end of this frame): the tween ends without a word.
    finish(t);
    return;
  }
  // An inactive object's tweens hold still, as its behaviours do, and go on when it is back.
  if (!object->active_in_hierarchy()) return;
  if (frame != t.start_frame) t.elapsed += dt;

  TweenDefinition& s = t.description;
  const double since_begin = t.elapsed - std::max(0.0f, s.delay);
  if (since_begin + kEpsilon < 0) return;
  if (!t.begun) {
    t.begun = true;
    if (s.action) s.action->begin(*object);
  }

  // Which pass the tween is in and how far through it. A zero-length tween is over as soon as
  // it begins: it has no time in which to be anywhere but at its end.
  int64_t pass = 0;
  double within = 1;
  bool over = false;
  if (s.duration <= 0) {
    over = true;
    pass = s.plays > 0 ? s.plays - 1 : 0;
  } else {
    // Capped so that an absurdly short looping pass cannot overflow the pass count.
    const double passes = std::min((since_begin + kEpsilon) / s.duration, 1e15);
    pass = static_cast<int64_t>(std::floor(passes));
    within = std::clamp(since_begin / s.duration - static_cast<double>(pass), 0.0, 1.0);
    if (s.plays > 0 && pass >= s.plays) {
      over = true;
      pass = s.plays - 1;
      within = 1;
    }
  }
  const bool backwards = s.loop == LoopType::PingPong && pass % 2 == 1;
  const float progress = static_cast<float>(backwards ? 1 - within : within);
  if (s.action) s.action->apply(*object, ease_value(s.ease, 0, 1, progress));
  if (!over) return;

  // Endless tweens never complete, even when they are cut short by a zero length.
  std::function<void()> complete = s.plays > 0 ? std::move(s.on_complete) : nullptr;
  finish(t);
  if (complete) complete();
}

void TweenRunner::sweep() {
  if (tweens_.size() == live_) return;
  std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->done; });
}

}  // namespace engine
