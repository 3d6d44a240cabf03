// Registers the animation module with a Game: the "animation" asset decoder (controllers whose
// sprite frames decode through the game's "sprite" decoder) and the Animator and ParticleSystem
// components. Particles need SpriteRenderer registered: install the render module first.
#pragma once

namespace engine {

class Game;

void install_anim(Game& game);

}  // namespace engine
