/*
 * Passes the game's type registry to Drag_Item, the one component here.
 */
#include "games/swipelist/Register.h"

#include "engine/core/Game.h"
#include "games/swipelist/Drag_Item.h"

void register_swipelist_types(engine::Game& game) {
  Drag_Item::register_type(game.types());
}
