/*
 * Registers the module's component type, then adds the scene manager to the game, moving the build
 * list into it.
 */
#include "engine/scene/Install.h"

#include "engine/scene/ObjectSwitch.h"

namespace engine {

void register_scene_types(TypeRegistry& types) {
  ObjectSwitch::register_type(types);
}

SceneManager& install_scene(Game& game, BuildList build) {
  register_scene_types(game.types());
  return game.add_subsystem<SceneManager>(game, std::move(build), game.assets().root());
}

}  // namespace engine
