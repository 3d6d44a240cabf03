// Installs the tween module into a Game: the Tweens service (with its one-call service) and the
// enumerations that scene data uses for easing curves and loop types.
#pragma once

namespace engine {

class Game;

// Adds the Tweens subsystem unless the game already has one, and registers the enumerations
// "Ease" (by Penner name or code, "easeInQuad" = 0 ... "punch" = 32) and "LoopType" ("none" 0,
// "loop" 1, "pingPong" 2) so component fields of those types load from scene data.
void install_tween(Game& game);

}  // namespace engine
