// Registration of the connectivity and device checks, so scene files can name them.
#pragma once

namespace engine {
class Game;
}

void register_connectivity_types(engine::Game& game);
