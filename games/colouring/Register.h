// Registration of the colouring scene's components, so scene files can name them.
#pragma once

namespace engine {
class Game;
}

// Safe to call more than once: a second call finds the types there and changes nothing.
void register_colouring_types(engine::Game& game);
