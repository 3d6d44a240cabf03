// Registration of the ironSource adapter, so scene files can name it.
#pragma once

namespace engine {
class Game;
}

// Safe to call more than once.
void register_ironsource_types(engine::Game& game);
