#include "shell/tweens/PlayGameAds.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

#include "ads/config/AssignAdIds_Zel.h"

void PlayGameAds::start() {
  invoke_repeating("PlayAds", kInterval, kInterval);
}

void PlayGameAds::PlayAds() {
  Panel->set_active(true);
  // The fade is decoration: a `black` without an animator must not stop the break here, or
  // the cover would stay over the game with no PlayNow to take it away.
  if (engine::Object* fade = black.get())
    if (auto* animator = fade->get_component<engine::Animator>()) animator->rebind();
  invoke("PlayNow", kCoverTime);
}

void PlayGameAds::PlayNow() {
  Panel->set_active(false);
  // A scene started on its own has no ad manager; the break then simply ends.
  if (auto& manager = AssignAdIds_Zel::instance; manager)
    manager->CallInterstitialAd(Adspref::JustStatic, false);
}

void PlayGameAds::register_type(engine::TypeRegistry& types) {
  types.add<PlayGameAds>("PlayGameAds")
      .field("black", &PlayGameAds::black)
      .field("Panel", &PlayGameAds::Panel)
      .op("PlayAds", &PlayGameAds::PlayAds)
      .op("PlayNow", &PlayGameAds::PlayNow);
}
