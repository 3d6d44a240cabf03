/*
 * Plays one linear rotation on the component's own object when it starts, with the angle and the
 * duration taken from fields that register_type opens to scene data.
 */
#include "shell/tweens/RotateAble_Object.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"

void RotateAble_Object::start() {
  // The request names no x or y, so those keep the request's own defaults.
  game().require<engine::Tweens>().start(object(), {.operation = engine::TweenOperation::RotateTo,
                                                    .z = RotateZ,
                                                    .time = time,
                                                    .ease = engine::Ease::Linear,
                                                    .space = engine::TweenSpace::Local});
}

void RotateAble_Object::register_type(engine::TypeRegistry& types) {
  types.add<RotateAble_Object>("RotateAble_Object")
      .field("time", &RotateAble_Object::time)
      .field("RotateZ", &RotateAble_Object::RotateZ);
}
