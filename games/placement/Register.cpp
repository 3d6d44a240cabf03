/*
 * Gathers the placement types' registrations in one call; the slots go through a shared helper
 * because they are variants of one template.
 */
#include "games/placement/Register.h"

#include "engine/core/Game.h"
#include "games/placement/BackBody.h"
#include "games/placement/Drag.h"
#include "games/placement/Slots.h"
#include "games/placement/Sorting_Order.h"

void register_placement_types(engine::Game& game) {
  engine::TypeRegistry& types = game.types();
  Drag::register_type(types);
  Sorting_Order::register_type(types);
  BackBody::register_type(types);
  register_slot_types(types);
}
