// Registration of the game shell's decorating components (tweened moves, pops, fades, timed
// reveals, collider switches, scrolling scenery, the demo sequence, ad breaks) so scene files
// can name them, with the enumerations their fields use.
#pragma once

namespace engine {
class Game;
}

// Installs the tween module first when the game does not have it yet: the easing and loop
// fields need its enumerations.
void register_tween_components(engine::Game& game);
