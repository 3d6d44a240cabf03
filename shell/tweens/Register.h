// Registration of the game shell's decorating components (tweened moves, pops, fades, timed
// reveals, collider switches, scrolling scenery, the demo sequence, ad breaks) so scene files
// can name them, with the enumerations their fields use.
#pragma once

namespace engine {
class Game;
}

// After engine::install_tween: the easing and loop fields use its enumerations, and the
// components reach its service with require.
void register_tween_components(engine::Game& game);
