/*
 * Keeps its object pulsing from start onwards and plays a one-off closing sequence when endscene
 * is invoked. The two paths share no state: once started, the pulse belongs to the tween service,
 * and endscene looks its targets up by name at the moment it is called.
 */
#include "games/effects/NoseEffect.h"

#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tweens.h"
#include "games/effects/EffectLookups.h"

void NoseEffect::start() {
  // The length is drawn once and reused for the whole loop, so one nose keeps a steady rhythm
  // while several in a scene drift out of step. It covers one direction only: a draw of 0.8 gives
  // 1.6 s there and back.
  _time = game().random().range(kShortestPulse, kLongestPulse);
  game().require<engine::Tweens>().start(object(), {.operation = engine::TweenOperation::Scale,
                                                    .x = _x,
                                                    .y = _y,
                                                    .time = _time,
                                                    .ease = engine::Ease::OutElastic,
                                                    .loop = engine::LoopType::PingPong});
}

void NoseEffect::endscene() {
  game().require<engine::Tweens>().start(effects::named(game(), "next"),
                                         {.operation = engine::TweenOperation::Move,
                                          .x = 8.91f,
                                          .y = -1.14f,
                                          .time = 1,
                                          .ease = engine::Ease::OutBounce});
  // Counting starts at 1 because the number becomes part of the name: "subpar1", then "subpar2".
  for (int n = 1; n <= 2; ++n)
    effects::named_component<engine::ParticleSystem>(game(), "subpar" + std::to_string(n),
                                                     "ParticleSystem")
        .play();
  effects::named_component<engine::AudioSource>(game(), "task5", "AudioSource").play();
  effects::named_component<engine::AudioSource>(game(), "task4", "AudioSource").play();
}

void NoseEffect::register_type(engine::TypeRegistry& types) {
  types.add<NoseEffect>("NoseEffect")
      .field("_x", &NoseEffect::_x)
      .field("_y", &NoseEffect::_y)
      .op("endscene", &NoseEffect::endscene);
}
