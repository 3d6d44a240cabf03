/*
 * Passes the game's one type registry to the register_type of five runner components in turn,
 * which leaves each of them to describe itself beside its own code.
 */
#include "games/runner/Register.h"

#include "engine/core/Game.h"
#include "games/runner/Char_run.h"
#include "games/runner/Create_run.h"
#include "games/runner/Hurdle_Create.h"
#include "games/runner/InputDownController.h"
#include "games/runner/RunMain_Controller.h"

void register_runner_types(engine::Game& game) {
  engine::TypeRegistry& types = game.types();
  RunMain_Controller::register_type(types);
  Create_run::register_type(types);
  InputDownController::register_type(types);
  Char_run::register_type(types);
  Hurdle_Create::register_type(types);
}
