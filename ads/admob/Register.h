// Registration of the AdMob adapter, so scene files can name it.
#pragma once

namespace engine {
class Game;
}

// Safe to call more than once.
void register_admob_types(engine::Game& game);
