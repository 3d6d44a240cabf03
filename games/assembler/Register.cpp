/*
 * Hands the game's type registry to the controller, which adds its own fields and operations.
 */
#include "games/assembler/Register.h"

#include "engine/core/Game.h"
#include "games/assembler/Assembler_MainController.h"

void register_assembler_types(engine::Game& game) {
  Assembler_MainController::register_type(game.types());
}
