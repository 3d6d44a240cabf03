/*
 * Starts a single linear move when the component starts and leaves the rest to the tween engine.
 */
#include "shell/tweens/MoveAble_Object.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"

void MoveAble_Object::start() {
  // XMove and YMove are a target, not an offset: from (-5, 0), values 0 and 2 end at (0, 2), and
  // the defaults end at the parent's origin.
  game().require<engine::Tweens>().start(object(), {.operation = engine::TweenOperation::Move,
                                                    .x = XMove,
                                                    .y = YMove,
                                                    .time = time,
                                                    .ease = engine::Ease::Linear,
                                                    .space = engine::TweenSpace::Local});
}

void MoveAble_Object::register_type(engine::TypeRegistry& types) {
  types.add<MoveAble_Object>("MoveAble_Object")
      .field("time", &MoveAble_Object::time)
      .field("XMove", &MoveAble_Object::XMove)
      .field("YMove", &MoveAble_Object::YMove);
}
