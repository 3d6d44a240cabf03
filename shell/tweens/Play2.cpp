#include "shell/tweens/Play2.h"

#include "ads/config/AssignAdIds_Zel.h"
#include "engine/anim/Animator.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "shell/tweens/Translate.h"

void Play2::start() {
  invoke_repeating("PlayAds1", kInterval, kInterval);
}

void Play2::PlayAds1() {
  Panel->set_active(true);
  in_break_ = true;
  if (engine::Object* fade = black.get())
    if (auto* animator = fade->get_component<engine::Animator>()) animator->rebind();
  // Scheduled before the world is frozen: whatever the scene lacks, the break still ends.
  invoke("PlayNow1", kCoverTime);
  set_world_running(false);
}

void Play2::PlayNow1() {
  in_break_ = false;
  Panel->set_active(false);
  // A scene started on its own has no ad manager; the break then simply ends.
  if (AssignAdIds_Zel* manager = AssignAdIds_Zel::instance)
    manager->CallInterstitialAd(Adspref::JustStatic, false);
  set_world_running(true);
}

void Play2::on_destroy() {
  // Removed in the middle of a break (the run ended): let the world go, with no ad.
  if (!in_break_) return;
  in_break_ = false;
  if (engine::Object* cover = Panel.get()) cover->set_active(false);
  set_world_running(true);
}

void Play2::set_world_running(bool on) {
  auto piece = [&](auto&& fn) { game().guard(this, on ? "PlayNow1" : "PlayAds1", fn); };
  piece([&] {
    auto* animator = robot->get_component<engine::Animator>();
    if (!animator) throw engine::MissingReference("robot's Animator");
    animator->set_enabled(on);
    engine::Object* holder = robot->parent();
    engine::Component* input = holder ? holder->get_component(kInputType) : nullptr;
    if (!input) throw engine::MissingReference("InputDownController on robot's parent");
    input->set_enabled(on);
  });
  piece([&] {
    for (engine::Object* child : parent->children())
      if (auto* mover = child->get_component<Translate>()) mover->set_enabled(on);
  });
  if (engine::Object* section = container.get())
    if (auto* mover = section->get_component<Translate>()) mover->set_enabled(on);
}

void Play2::register_type(engine::TypeRegistry& types) {
  types.add<Play2>("Play2")
      .field("black", &Play2::black)
      .field("Panel", &Play2::Panel)
      .field("container", &Play2::container)
      .field("robot", &Play2::robot)
      .field("parent", &Play2::parent)
      .op("PlayAds1", &Play2::PlayAds1)
      .op("PlayNow1", &Play2::PlayNow1);
}
