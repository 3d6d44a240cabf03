// Registers the assembler scene's controller with a game. Every scene that uses the placement
// slots needs it, since it holds their shared effects.
#pragma once

namespace engine {
class Game;
}

void register_assembler_types(engine::Game& game);
