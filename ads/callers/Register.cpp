/*
 * Registers the ad enumerations, then the interstitial caller and the test panel, taking the
 * caller's name as proof that all are present.
 */
#include "ads/callers/Register.h"

#include "ads/callers/AdsCaller_Zel.h"
#include "ads/callers/TestAdCalls.h"
#include "ads/config/AdEnums.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"

void register_callers_types(engine::Game& game) {
  engine::TypeRegistry& types = game.types();
  if (types.find("AdsCaller_Zel")) return;
  register_ad_enums(types);
  AdsCaller_Zel::register_type(types);
  TestAdCalls::register_type(types);
}
