/*
 * Adds the AdMob adapter to the game's type registry unless its name is already there.
 */
#include "ads/admob/Register.h"

#include "ads/admob/IntitializeAdmobAds_Zel.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"

void register_admob_types(engine::Game& game) {
  if (!game.types().find("IntitializeAdmobAds_Zel"))
    IntitializeAdmobAds_Zel::register_type(game.types());
}
