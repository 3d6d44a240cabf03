// The input module has no component types or assets of its own: only the subsystem.
#include "engine/input/Install.h"

#include "engine/core/Game.h"
#include "engine/input/Input.h"

namespace engine {

void install_input(Game& game) {
  if (!game.subsystem<Input>()) game.add_subsystem<Input>(game);
}

}  // namespace engine
