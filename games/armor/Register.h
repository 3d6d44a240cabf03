// Registration of the armor scene's component types so scene files can name them. The pieces'
// drag, pick-up and slot components come from the placement module, which registers its own.
#pragma once

namespace engine {
class Game;
}

// Safe to call more than once: a second call finds the types there and changes nothing.
void register_armor_types(engine::Game& game);
