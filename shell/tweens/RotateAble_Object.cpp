#include "shell/tweens/RotateAble_Object.h"

#include "engine/core/Reflection.h"
#include "engine/tween/TweenService.h"

void RotateAble_Object::start() {
  engine::tweens_of(game()).start(object(), {.operation = engine::TweenOperation::RotateTo,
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
