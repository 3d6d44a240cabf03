#include "games/colouring/Register.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "games/colouring/Color_Controller.h"
#include "games/colouring/Color_pick.h"

void register_colouring_types(engine::Game& game) {
  engine::TypeRegistry& types = game.types();
  // Registering a type again would replace the record that loaded scenes' fields point at.
  if (types.find("Color_Controller")) return;
  Color_Controller::register_type(types);
  Color_pick::register_type(types);
}
