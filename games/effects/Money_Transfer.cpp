/*
 * Reacts to one contact in a single pass: the pointer hint is hidden, the burst is placed and
 * played, the object is freed from dragging and settled, and listeners are told. Only the slide of
 * the next object waits, through the delayed "Next" operation. The lookups by name throw, so a
 * scene lacking the hint or the burst stops the pass before the incoming object is touched.
 */
#include "games/effects/Money_Transfer.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "games/effects/EffectLookups.h"
#include "games/placement/Drag.h"

void Money_Transfer::on_trigger_enter(engine::Object& other) {
  if (other.tag() != "Player") return;
  effects::named_component<engine::SpriteRenderer>(game(), "indicatior", "SpriteRenderer")
      .set_enabled(false);
  auto& hit = effects::named_component<engine::ParticleSystem>(game(), "Hit_03", "ParticleSystem");
  hit.object().set_position(object().position());
  hit.play();
  if (auto* drag = other.get_component<Drag>()) {
    // Off at once: the finger still moves it in this frame's input phase, before the destroy.
    drag->set_enabled(false);
    game().world().destroy(*drag);
  }
  other.set_position(object().position());
  if (auto* sprite = other.get_component<engine::SpriteRenderer>()) sprite->set_sorting_order(3);
  other.set_local_scale({0.8f, 0.8f, 0.8f});
  // The string has to match the operation name given in register_type.
  invoke("Next", kNextAfter);
  // Raised last, so listeners find the object already in place, scaled to 0.8 and drawn at order
  // 3.
  onTake.invoke();
}

void Money_Transfer::Next() {
  game().require<engine::Tweens>().start(effects::named(game(), "nxt.png2"),
                                         {.operation = engine::TweenOperation::Move,
                                          .x = kNextX,
                                          .time = 1,
                                          .ease = engine::Ease::InOutBounce,
                                          .space = engine::TweenSpace::Local});
}

void Money_Transfer::register_type(engine::TypeRegistry& types) {
  types.add<Money_Transfer>("Money_Transfer")
      .field("onTake", &Money_Transfer::onTake)
      .op("Next", &Money_Transfer::Next);
}
