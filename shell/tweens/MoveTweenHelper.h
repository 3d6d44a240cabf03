// MoveTweenHelper: a move set up entirely in scene data (curve, loop, direction, end point,
// time, delay), played when the component starts. With MoveFrom the object jumps to EndPoint
// and comes back to where the scene placed it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Easing.h"

namespace engine {
class TypeRegistry;
}

class MoveTweenHelper : public engine::Component {
 public:
  // Scene data stores these codes; keep the numbers.
  enum class Direction : int { MoveTo = 0, MoveFrom = 1 };

  engine::Ease EaseType = engine::Ease::Linear;
  engine::LoopType loopType = engine::LoopType::None;
  Direction toTransform = Direction::MoveTo;
  engine::Vec3 EndPoint;
  float time = 1;
  float delay = 0;
  // Set: the component leaves its object where the scene put it.
  bool playOnce = false;

  void start() override;

  // Registers the "MoveDirection" enumeration and the type.
  static void register_type(engine::TypeRegistry& types);
};
