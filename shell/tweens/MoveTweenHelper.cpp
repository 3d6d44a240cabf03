/*
 * Translates the scene's settings into one tween request at start, or does nothing when playOnce
 * is set.
 */
#include "shell/tweens/MoveTweenHelper.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"

void MoveTweenHelper::start() {
  // A once-per-run variant of this move was planned behind playOnce and never switched on;
  // until it is, playOnce means "do not move".
  if (playOnce) return;
  // Only x and y of EndPoint are passed, and no space is named, so the tween's default applies.
  // With MoveFrom, EndPoint (0, 10) and an object placed at (0, 0), the move runs from (0, 10)
  // back to (0, 0).
  game().require<engine::Tweens>().start(
      object(), {.operation = engine::TweenOperation::Move,
                 .direction = toTransform == Direction::MoveFrom ? engine::TweenDirection::From
                                                                 : engine::TweenDirection::To,
                 .x = EndPoint.x,
                 .y = EndPoint.y,
                 .time = time,
                 .delay = delay,
                 .ease = EaseType,
                 .loop = loopType});
}

void MoveTweenHelper::register_type(engine::TypeRegistry& types) {
  // These numbers repeat the values of Direction and have to change with them.
  types.enumeration<Direction>("MoveDirection", {{"MoveTo", 0}, {"MoveFrom", 1}});
  types.add<MoveTweenHelper>("MoveTweenHelper")
      .field("EaseType", &MoveTweenHelper::EaseType)
      .field("loopType", &MoveTweenHelper::loopType)
      .field("toTransform", &MoveTweenHelper::toTransform)
      .field("EndPoint", &MoveTweenHelper::EndPoint)
      .field("time", &MoveTweenHelper::time)
      .field("delay", &MoveTweenHelper::delay)
      .field("playOnce", &MoveTweenHelper::playOnce);
}
