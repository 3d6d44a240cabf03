/*
 * Passes the game's one type registry to the register_type of each effect component in turn; a
 * component added to this module needs its own line here before the registry knows it.
 */
#include "games/effects/Register.h"

#include "engine/core/Game.h"
#include "games/effects/EatScript.h"
#include "games/effects/FinalScene.h"
#include "games/effects/Money_Transfer.h"
#include "games/effects/NoseEffect.h"
#include "games/effects/Plate_Watch.h"
#include "games/effects/WheelRot.h"
#include "games/effects/headEffect.h"

void register_effects_types(engine::Game& game) {
  engine::TypeRegistry& types = game.types();
  NoseEffect::register_type(types);
  headEffect::register_type(types);
  WheelRot::register_type(types);
  Money_Transfer::register_type(types);
  FinalScene::register_type(types);
  EatScript::register_type(types);
  Plate_Watch::register_type(types);
}
