/*
 * Registers both checks together; finding APICheck, which is added last, means the pair is already
 * there.
 */
#include "ads/connectivity/Register.h"

#include "ads/connectivity/APICheck.h"
#include "ads/connectivity/CheckInternetConnectivity_Zel.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"

void register_connectivity_types(engine::Game& game) {
  engine::TypeRegistry& types = game.types();
  if (types.find("APICheck")) return;
  CheckInternetConnectivity_Zel::register_type(types);
  APICheck::register_type(types);
}
