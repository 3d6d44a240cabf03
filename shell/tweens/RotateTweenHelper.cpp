/*
 * Turns a set of scene fields into a single rotation request when the component starts, then
 * leaves the playing, delay and looping to the tween service.
 */
#include "shell/tweens/RotateTweenHelper.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"

void RotateTweenHelper::start() {
  // Only RotateFrom selects From; a stored code that names no member would play as To. No space is
  // given, so the request's default applies.
  game().require<engine::Tweens>().start(
      object(), {.operation = engine::TweenOperation::RotateTo,
                 .direction = toTransform == Direction::RotateFrom ? engine::TweenDirection::From
                                                                   : engine::TweenDirection::To,
                 .x = EndingRotation.x,
                 .y = EndingRotation.y,
                 .z = EndingRotation.z,
                 .time = time,
                 .delay = delay,
                 .ease = EaseType,
                 .loop = loopType});
}

void RotateTweenHelper::register_type(engine::TypeRegistry& types) {
  // These names and codes repeat the Direction enum by hand, so a new direction needs an entry
  // here as well.
  types.enumeration<Direction>("RotateDirection", {{"RotateTo", 0}, {"RotateFrom", 1}});
  types.add<RotateTweenHelper>("RotateTweenHelper")
      .field("EaseType", &RotateTweenHelper::EaseType)
      .field("loopType", &RotateTweenHelper::loopType)
      .field("toTransform", &RotateTweenHelper::toTransform)
      .field("EndingRotation", &RotateTweenHelper::EndingRotation)
      .field("time", &RotateTweenHelper::time)
      .field("delay", &RotateTweenHelper::delay);
}
