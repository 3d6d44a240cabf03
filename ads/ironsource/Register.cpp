/*
 * Adds the ironSource adapter to the game's type registry once, and does nothing when the name is
 * already there.
 */
#include "ads/ironsource/Register.h"

#include "ads/ironsource/InitializeIronSource_Zel.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"

void register_ironsource_types(engine::Game& game) {
  if (!game.types().find("InitializeIronSource_Zel"))
    InitializeIronSource_Zel::register_type(game.types());
}
