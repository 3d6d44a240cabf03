// Registration of the interstitial caller and the test ad panel, so scene files can name them.
#pragma once

namespace engine {
class Game;
}

// Safe to call more than once.
void register_callers_types(engine::Game& game);
