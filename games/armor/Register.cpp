#include "games/armor/Register.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "games/armor/Armor_MainController.h"

void register_armor_types(engine::Game& game) {
  engine::TypeRegistry& types = game.types();
  // Registering a type again would replace the record that loaded scenes' fields point at.
  if (types.find("Armor_MainController")) return;
  Armor_MainController::register_type(types);
}
