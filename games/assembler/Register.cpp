/*
 * Registers the assembler controller, then points the shared placement effects and the four slot
 * types at it. The lookups run when called, so no controller has to exist yet.
 */
#include "games/assembler/Register.h"

#include "engine/core/Game.h"
#include "games/assembler/Assembler_MainController.h"
#include "games/placement/Slots.h"

namespace {

constexpr const char* kInstance = "Assembler_MainController.instance";

// One template serves both interfaces: the return converts the controller pointer to whichever
// base is asked for, and null stays null.
template <class Interface>
Interface* assembler() {
  return Assembler_MainController::instance.get();
}

}  // namespace

void register_assembler_types(engine::Game& game) {
  Assembler_MainController::register_type(game.types());
  // The hit effect belongs to the assembler controller in every scene, the armor one included.
  placement::effects = {kInstance, &assembler<PlacementEffects>};
  const ControllerLookup<PartsController> counts{kInstance, &assembler<PartsController>};
  Trigger_Item::slot_wiring = {counts, 0, RevealCall::ThroughOperation, true};
  Trigger_Item1::slot_wiring = {counts, 1, RevealCall::ThroughOperation, false};
  Trigger_Item2::slot_wiring = {counts, 2, RevealCall::ThroughOperation, false};
  Trigger_Item3::slot_wiring = {counts, 3, RevealCall::ThroughOperation, false};
}
