// OneCall: the one-call tween service used by menus, popups and effect scenes. One call starts
// one tween (uniform scale, fade, anchored y, position shake) and hands back a TweenHandle for
// easing and loops. A new call on the same object and property replaces the running one of that
// property; request tweens (Tweens::start) neither replace these nor are replaced by them.
#pragma once

#include <functional>

#include "engine/tween/Easing.h"
#include "engine/tween/Shake.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

class Game;
class Object;

class OneCall {
 public:
  // Channels of the runner, above those of request operations.
  static constexpr TweenChannel kScaleChannel = 16;
  static constexpr TweenChannel kAlphaChannel = 17;
  static constexpr TweenChannel kAnchorYChannel = 18;
  static constexpr TweenChannel kShakeChannel = 19;

  OneCall(Game& game, TweenRunner& runner);

  // The curve of every tween started here until the handle says otherwise. Ease-out quadratic
  // unless changed; changing it leaves running tweens alone.
  Ease default_ease() const { return default_ease_; }
  void set_default_ease(Ease ease) { default_ease_ = ease; }

  // Local scale to (value, value, value) over `time` seconds, after `delay` seconds.
  TweenHandle scale_to(Object& target, float value, float time, float delay = 0);

  // Alpha of the object's Image, or else of its SpriteRenderer; the other channels are left as
  // they are. An object with neither gets a warning line and a stale handle.
  TweenHandle fade(Object& target, float alpha, float time);

  // The y of the RectTransform's anchored position; x is left as it is. An object without a
  // RectTransform gets a warning line and a stale handle.
  TweenHandle anchor_pos_y(Object& target, float y, float time);

  // Shakes the local position about where it is when the shake begins and comes back there at
  // the end of every pass. `loops` passes in all, -1 forever; with `yoyo` every other pass plays
  // the same path backwards. The path is drawn from the game's seeded generator.
  TweenHandle shake_position(Object& target, const ShakeParams& params, int loops = 1,
                             bool yoyo = false);

  // Any float of the object: `get` reads the start value when the tween begins, `set` writes
  // each step. Both are called only while the object lives. With a channel, a new tween on the
  // same object and channel replaces this one.
  using FloatGetter = std::function<float(Object&)>;
  using FloatSetter = std::function<void(Object&, float)>;
  TweenHandle tween_float(Object& target, FloatGetter get, FloatSetter set, float to, float time,
                          TweenChannel channel = kNoChannel);

 private:
  TweenHandle start(Object& target, TweenDefinition description);

  Game& game_;
  TweenRunner& runner_;
  Ease default_ease_ = Ease::OutQuad;
};

}  // namespace engine
