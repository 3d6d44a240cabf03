/*
 * Ties a scale tween to the enabled state of the component: enabling requests the pop, disabling
 * stops it and zeroes the scale. The two methods work on the same Scale operation of the same
 * object, which is how the stop finds the tween.
 */
#include "shell/tweens/ScaleTweenHelper.h"

#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"

// Runs at each enable rather than once in start, so a popup that is reopened pops again.
void ScaleTweenHelper::on_enable() {
  game().require<engine::Tweens>().start(
      object(), {.operation = engine::TweenOperation::Scale,
                 .direction = toTransform == Direction::ScaleFrom ? engine::TweenDirection::From
                                                                  : engine::TweenDirection::To,
                 .x = kPopScale,
                 .y = kPopScale,
                 .time = time,
                 .delay = delay,
                 .ease = EaseType,
                 .loop = loopType});
}

void ScaleTweenHelper::on_disable() {
  // A pop cut short by a disable would otherwise keep running (and, being the same request,
  // swallow the next enable's pop), writing over the collapsed scale.
  game().require<engine::Tweens>().stop(object(), engine::TweenOperation::Scale);
  // With ScaleTo, the first pop runs from the scene's scale to 0.7 and later ones from 0 to 0.7.
  object().set_local_scale({0, 0, 0});
}

void ScaleTweenHelper::register_type(engine::TypeRegistry& types) {
  types.enumeration<Direction>("ScaleDirection", {{"ScaleTo", 0}, {"ScaleFrom", 1}});
  types.add<ScaleTweenHelper>("ScaleTweenHelper")
      .field("EaseType", &ScaleTweenHelper::EaseType)
      .field("loopType", &ScaleTweenHelper::loopType)
      .field("toTransform", &ScaleTweenHelper::toTransform)
      .field("time", &ScaleTweenHelper::time)
      .field("delay", &ScaleTweenHelper::delay);
}
