#include "services/share/Register.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "services/share/GeneralScript.h"
#include "services/share/ShareScreenScript_Zel.h"

void register_share_types(engine::Game& game) {
  engine::TypeRegistry& types = game.types();
  // Registering a type again would replace the record that loaded scenes' fields point at.
  if (types.find("GeneralScript")) return;
  GeneralScript::register_type(types);
  ShareScreenScript_Zel::register_type(types);
}
