/*
 * Connects the four armor slot types to the armor controller's counters and registers the
 * controller's type. The slots get a lookup function rather than a pointer, so the controller is
 * found when they ask for it.
 */
#include "games/armor/Register.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "games/armor/Armor_MainController.h"
#include "games/placement/Slots.h"

namespace {

PartsController* armor() {
  return Armor_MainController::instance.get();
}

}  // namespace

void register_armor_types(engine::Game& game) {
  const ControllerLookup<PartsController> counts{"Armor_MainController.instance", &armor};
  // Armor_Trigger1 raises counter 3, the last phase, so slot numbers and counter numbers do not
  // run in step.
  Armor_Trigger1::slot_wiring = {counts, 3, RevealCall::RoutineDirectly, false};
  Armor_Trigger2::slot_wiring = {counts, 0, RevealCall::RoutineDirectly, false};
  Armor_Trigger3::slot_wiring = {counts, 1, RevealCall::RoutineDirectly, false};
  Armor_Trigger4::slot_wiring = {counts, 2, RevealCall::RoutineDirectly, false};
  engine::TypeRegistry& types = game.types();
  // Registering a type again would replace the record that loaded scenes' fields point at.
  if (types.find("Armor_MainController")) return;
  Armor_MainController::register_type(types);
}
