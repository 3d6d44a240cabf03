// The one place that knows every game-layer type. Each game module offers a
// `register_<module>_types(engine::TypeRegistry&)` and is listed here in dependency order
// (enumerations before the types whose fields use them).
#include "app/Registration.h"

#include "app/ObjectSwitch.h"
#include "engine/core/Game.h"
#include "shell/Register.h"
#include "shell/tweens/Register.h"

namespace app {

void register_app_types(engine::Game& game) {
  ObjectSwitch::register_type(game.types());
}

void register_game_types(engine::Game& game) {
  register_tween_components(game);
  register_shell_types(game);
}

}  // namespace app
