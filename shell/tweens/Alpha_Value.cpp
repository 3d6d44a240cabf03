#include "shell/tweens/Alpha_Value.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/render/SpriteRenderer.h"

void Alpha_Value::start() {
  // One line for a scene that put the fade on an object with nothing to fade, instead of an
  // error every frame for the rest of the scene.
  if (!object().get_component<engine::SpriteRenderer>() && !warned_) {
    warned_ = true;
    game().log().warning("Alpha_Value on " + object().path() +
                         ": the object has no SpriteRenderer; add one or remove the fade");
  }
}

void Alpha_Value::update() {
  auto* sprite = object().get_component<engine::SpriteRenderer>();
  if (!sprite) return;
  const float alpha = sprite->color().a + kAlphaPerSecond * game().clock().delta_time();
  sprite->set_color({1, 1, 1, alpha});
}

void Alpha_Value::register_type(engine::TypeRegistry& types) {
  types.add<Alpha_Value>("Alpha_Value");
}
