// Registers the swipe-to-clone list item with a game.
#pragma once

namespace engine {
class Game;
}

void register_swipelist_types(engine::Game& game);
