/*
 * Sets up a rocking motion once and leaves the tween service to run it, so the component needs no
 * update and holds no state.
 */
#include "games/effects/headEffect.h"

#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"

void headEffect::start() {
  engine::Vec3 r = object().local_rotation();
  // The object is turned back before the tween starts, because the tween departs from the current
  // angle. One that begins at 0 degrees swings between -1 and 1.
  r.z -= 1;
  object().set_local_rotation(r);
  game().require<engine::Tweens>().start(object(), {.operation = engine::TweenOperation::RotateTo,
                                                    .z = 1,
                                                    .time = 0.7f,
                                                    .ease = engine::Ease::Linear,
                                                    .loop = engine::LoopType::PingPong});
}

void headEffect::register_type(engine::TypeRegistry& types) {
  types.add<headEffect>("headEffect");
}
