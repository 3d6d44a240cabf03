/*
 * Handles the arrival of a loose part for all the slot types with one templated method. After a
 * name match, control runs from sound and hit effect, through revealing the finished part and
 * disarming the slot, to raising a controller's counter and starting its phase routine. The
 * template arguments choose the counter, the routine, the way the reveal starts and whether a hint
 * is hidden. The assembler controller and the sound manager have to exist for every slot.
 */
#include "games/placement/Slots.h"

#include <type_traits>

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

namespace {

// Reaches a controller through its static instance and turns an absent one into an exception
// carrying the given name, so callers can use the reference without a check.
template <class Controller>
Controller& controller_of(const char* name) {
  if (!Controller::instance) throw engine::MissingReference(name);
  return *Controller::instance;
}

}  // namespace

template <class Controller, int32_t Controller::*Counter, engine::Routine<> (Controller::*Phase)(),
          RevealCall Reveal, bool HidesHint>
void PartSlot<Controller, Counter, Phase, Reveal, HidesHint>::on_trigger_enter_2d(
    engine::Object& other) {
  // Case matters: "Arm" and "arm" are different parts.
  if (other.name() != object().name()) return;

  // These lookups come before any change to the slot, so a missing sound manager or assembler
  // controller throws while the outline and collider are still in place.
  Sound_Effect* sounds = shell::sound_manager(game());
  if (!sounds) throw engine::MissingReference(shell::kSoundManagerName);
  sounds->effect_SoundPlay();

  // The hit effect belongs to the assembler controller in every scene, the armor one included.
  Assembler_MainController& effects =
      controller_of<Assembler_MainController>("Assembler_MainController.instance");
  engine::ParticleSystem& hit = *effects.hit;
  hit.object().set_position(object().position());
  hit.play();

  if (auto* outline = object().template get_component<engine::SpriteRenderer>())
    outline->set_enabled(false);

  Active_Object& reveal = *_objectCall;
  // The choice is made at compile time. In the direct form the routine is started on the revealed
  // component and not on this slot.
  if constexpr (Reveal == RevealCall::ThroughOperation)
    reveal.OnclickActiveObject_Method();
  else
    reveal.start_routine(reveal.LoadDisActiveObject(), "LoadDisActiveObject");

  // Without a collider and body the slot can never fire again.
  engine::World& world = game().world();
  if (auto* box = object().template get_component<engine::BoxCollider2D>()) world.destroy(*box);
  if (auto* body = object().template get_component<engine::Rigidbody2D>()) world.destroy(*body);

  other.set_active(false);

  // The name only feeds the error message; the controller itself is chosen by the template
  // argument.
  Controller& controller = controller_of<Controller>(
      std::is_same_v<Controller, Armor_MainController> ? "Armor_MainController.instance"
                                                       : "Assembler_MainController.instance");
  // The count rises before the phase routine is created, so the routine sees a total that includes
  // this part. That matters because run_group_step wants an exact match: with a threshold of 4,
  // the fourth part has to read as 4, not 3.
  controller.*Counter += 1;
  // On this slot, which stays active, so the routine runs to its end.
  start_routine((controller.*Phase)());

  // Trigger_Item alone sets this flag; in the other seven slots the statement is compiled out.
  if constexpr (HidesHint) effects._refrenceObject->set_active(false);
}

namespace {

template <class Slot>
void register_slot(engine::TypeRegistry& types, const char* name) {
  // _objectCall is inherited, so its address has the base template's member-pointer type. The
  // typed variable converts it to a member pointer of Slot, the class being registered.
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
