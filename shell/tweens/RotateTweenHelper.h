// RotateTweenHelper: a rotation set up entirely in scene data, played when the component
// starts: to EndingRotation, or (RotateFrom) from EndingRotation back to the scene's angles.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Easing.h"

namespace engine {
class TypeRegistry;
}

class RotateTweenHelper : public engine::Component {
 public:
  // Scene data stores these codes; keep the numbers.
  enum class Direction : int { RotateTo = 0, RotateFrom = 1 };

  engine::Ease EaseType = engine::Ease::Linear;
  engine::LoopType loopType = engine::LoopType::None;
  Direction toTransform = Direction::RotateTo;
  engine::Vec3 EndingRotation;  // Euler angles in degrees
  float time = 1;
  float delay = 0;

  void start() override;

  // Registers the "RotateDirection" enumeration and the type.
  static void register_type(engine::TypeRegistry& types);
};
