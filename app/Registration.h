// Registration of the component types that live above the engine: every game-layer type
// (shell, games, ads, promo, services).
#pragma once

namespace engine {
class Game;
}

namespace app {

// Every game-layer component type and enumeration; runs after every engine module is installed.
void register_game_types(engine::Game& game);
// What the game layers take back from the settings store at launch; runs once the store is open.
void restore_stored_choices(engine::Game& game);

}  // namespace app
