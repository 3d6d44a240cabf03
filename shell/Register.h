// Registration of the game shell's component types (scene flow, loading screen, main menu,
// selection and coin locks, sound) and of the ad manager's data, with their enumerations, so
// scene files can name them. The decorating tween components register themselves separately.
#pragma once

namespace engine {
class Game;
}

// Safe to call more than once: a second call finds the types there and changes nothing.
void register_shell_types(engine::Game& game);

// What the shell restores from the store at launch, once the store is open (the sound switch).
void restore_shell_state(engine::Game& game);
