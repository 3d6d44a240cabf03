// Registration of the screenshot and sharing components, so scene files can name them.
#pragma once

namespace engine {
class Game;
}

// Safe to call more than once: a second call finds the types there and changes nothing.
void register_share_types(engine::Game& game);
