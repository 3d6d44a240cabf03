/*
 * Requests one linear scale tween on the component's own object when it starts, towards the two
 * factors that scene data sets through register_type.
 */
#include "shell/tweens/ScaleAble_Object.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"

// With the field defaults the object goes to a scale of 1 by 1 over one second, whatever scale it
// had before.
void ScaleAble_Object::start() {
  game().require<engine::Tweens>().start(object(), {.operation = engine::TweenOperation::Scale,
                                                    .x = XScale,
                                                    .y = yScale,
                                                    .time = time,
                                                    .ease = engine::Ease::Linear});
}

void ScaleAble_Object::register_type(engine::TypeRegistry& types) {
  types.add<ScaleAble_Object>("ScaleAble_Object")
      .field("time", &ScaleAble_Object::time)
      .field("XScale", &ScaleAble_Object::XScale)
      .field("yScale", &ScaleAble_Object::yScale);
}
