// ScaleTweenHelper: makes a button or a popup "pop": every time it is enabled its object
// scales to (or, ScaleFrom, from) 0.7, and every time it is disabled the object collapses to
// nothing, so the next enable grows it again from zero.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Easing.h"

namespace engine {
class TypeRegistry;
}

class ScaleTweenHelper : public engine::Component {
 public:
  // Scene data stores these codes; keep the numbers.
  enum class Direction : int { ScaleTo = 0, ScaleFrom = 1 };

  static constexpr float kPopScale = 0.7f;

  engine::Ease EaseType = engine::Ease::Linear;
  engine::LoopType loopType = engine::LoopType::None;
  Direction toTransform = Direction::ScaleTo;
  float time = 1;
  float delay = 0;

  void on_enable() override;
  void on_disable() override;

  // Registers the "ScaleDirection" enumeration and the type.
  static void register_type(engine::TypeRegistry& types);
};
