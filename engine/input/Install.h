// Installs the input module: adds the Input subsystem that the window loop, scripts and tests
// feed, and that the UI and physics modules register their hit testers with.
#pragma once

namespace engine {

class Game;

// Adds engine::Input; install it before the modules that register hit testers or a locator.
void install_input(Game& game);

}  // namespace engine
