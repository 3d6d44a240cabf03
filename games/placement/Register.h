// Registers the drag-and-drop placement components (Drag, Sorting_Order, the eight slots,
// BackBody) with a game. Scenes that use them also need the assembler controller registered:
// call register_assembler_types as well.
#pragma once

namespace engine {
class Game;
}

void register_placement_types(engine::Game& game);
