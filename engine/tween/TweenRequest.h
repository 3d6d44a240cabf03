// TweenRequest: what a game component asks of the tween service, as a plain value. Requests are
// compared element by element: that comparison is the whole conflict rule (an identical request
// for a running tween is dropped, any other one replaces it).
#pragma once

#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "engine/tween/Easing.h"

namespace engine {

// Each operation runs at most one tween per object; different operations run side by side.
enum class TweenOperation : int {
  Move = 0,  // position
  RotateTo,  // Euler angles in degrees, by the shorter way round on each axis
  RotateBy,  // Euler angles, by an amount given in full turns (1 = 360 degrees)
  Scale,     // local scale
};
inline constexpr int kTweenOperationCount = 4;

// To: from where the object is to the target. From: the object jumps to the target values and
// tweens back to where it was when asked.
enum class TweenDirection : int { To = 0, From = 1 };

// World: the object's world position or angles. Local: relative to its parent. Scale is always
// the local scale.
enum class TweenSpace : int { World = 0, Local = 1 };

// The named operation sent as a message to every component of `target` when the tween ends.
struct TweenCompletion {
  std::string operation{};
  Ref<Object> target{};  // empty: the tweened object itself
  Value arg{};           // passed to the operation; none by default

  friend bool operator==(const TweenCompletion& a, const TweenCompletion& b) {
    return a.operation == b.operation && a.target.get() == b.target.get() &&
           a.target.empty() == b.target.empty() && a.arg == b.arg;
  }
};

struct TweenRequest {
  using Operation = TweenOperation;
  using Direction = TweenDirection;
  using Space = TweenSpace;

  TweenOperation operation = TweenOperation::Move;  // Move when omitted
  TweenDirection direction = TweenDirection::To;
  std::optional<float> x{}, y{}, z{};  // omitted components keep their value
  float time = 1;                      // seconds of game time; 0 jumps to the end
  float delay = 0;                     // seconds of game time before it begins
  Ease ease = Ease::OutExpo;           // codes as in Easing.h
  LoopType loop = LoopType::None;      // looping tweens run until replaced
  TweenSpace space = TweenSpace::World;
  std::optional<TweenCompletion> completion{};  // never sent by looping tweens
  std::string id{};                             // a label for callers; never compared

  // Every element except `id`. Floats compare exactly: a request repeated every frame with the
  // same numbers is identical; one computed afresh from a moving value is not.
  friend bool operator==(const TweenRequest& a, const TweenRequest& b) {
    return a.operation == b.operation && a.direction == b.direction && a.x == b.x && a.y == b.y &&
           a.z == b.z && a.time == b.time && a.delay == b.delay && a.ease == b.ease &&
           a.loop == b.loop && a.space == b.space && a.completion == b.completion;
  }
};

// "move", "rotateTo", "rotateBy", "scale": for log lines.
inline const char* tween_operation_name(TweenOperation op) {
  switch (op) {
    case TweenOperation::Move:
      return "move";
    case TweenOperation::RotateTo:
      return "rotateTo";
    case TweenOperation::RotateBy:
      return "rotateBy";
    case TweenOperation::Scale:
      return "scale";
  }
  return "";
}

}  // namespace engine
