/*
 * Shared behaviour of the slots, driven by a 2D trigger contact with an object of the slot's own
 * name. One contact plays the feedback, starts the finished part's reveal, retires slot and loose
 * part, and then reports to the controller found through the slot type's static wiring. That
 * wiring is read at contact time, so it must be set before the first part arrives.
 */
#include "games/placement/Slots.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/sound/SoundManager.h"
#include "shell/sound/Sound_Effect.h"
#include "shell/tweens/Active_Object.h"

void PartSlot::on_trigger_enter_2d(engine::Object& other) {
  // Case matters: "Arm" and "arm" are different parts.
  if (other.name() != object().name()) return;

  Sound_Effect* sounds = shell::sound_manager(game());
  // Thrown before anything in the scene has changed, so the slot keeps its collider and its
  // outline.
  if (!sounds) throw engine::MissingReference(shell::kSoundManagerName);
  sounds->effect_SoundPlay();

  // One controller keeps the hit effect in every scene, whichever controller counts the parts.
  PlacementEffects& effects = placement::effects.get();
  engine::ParticleSystem& hit = effects.hit_effect();
  hit.object().set_position(object().position());
  hit.play();

  if (auto* outline = object().get_component<engine::SpriteRenderer>()) outline->set_enabled(false);

  // Either way the sequence belongs to the reveal component and not to this slot; the wiring only
  // picks how it is entered.
  Active_Object& reveal = *_objectCall;
  const SlotWiring& wired = wiring();
  if (wired.reveal == RevealCall::ThroughOperation)
    reveal.OnclickActiveObject_Method();
  else
    reveal.start_routine(reveal.LoadDisActiveObject(), "LoadDisActiveObject");

  // Without a collider and body the slot can never fire again.
  engine::World& world = game().world();
  if (auto* box = object().get_component<engine::BoxCollider2D>()) world.destroy(*box);
  if (auto* body = object().get_component<engine::Rigidbody2D>()) world.destroy(*body);

  other.set_active(false);

  PartsController& controller = wired.controller.get();
  // Counted before the routine is created, because a group step compares the count with its
  // threshold for equality: with a threshold of 3, the third part must already read 3.
  controller.parts_count(wired.group) += 1;
  // On this slot, which stays active, so the routine runs to its end.
  start_routine(controller.parts_placed(wired.group));

  if (wired.hides_hint) effects.hint().set_active(false);
}

namespace {

template <class Slot>
void register_slot(engine::TypeRegistry& types, const char* name) {
  // The member is declared in PartSlot, so &Slot::_objectCall has a pointer type of that base;
  // this line converts it to one of Slot, the type being registered.
  engine::Ref<Active_Object> Slot::*call = &Slot::_objectCall;
  types.add<Slot>(name).field("_objectCall", call);
}

}  // namespace

void register_slot_types(engine::TypeRegistry& types) {
  register_slot<Trigger_Item>(types, "Trigger_Item");
  register_slot<Trigger_Item1>(types, "Trigger_Item1");
  register_slot<Trigger_Item2>(types, "Trigger_Item2");
  register_slot<Trigger_Item3>(types, "Trigger_Item3");
  register_slot<Armor_Trigger1>(types, "Armor_Trigger1");
  register_slot<Armor_Trigger2>(types, "Armor_Trigger2");
  register_slot<Armor_Trigger3>(types, "Armor_Trigger3");
  register_slot<Armor_Trigger4>(types, "Armor_Trigger4");
}
