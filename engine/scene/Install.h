// Installing the scene module in a Game: adds the SceneManager for the build's scene list,
// with the scene files below the game's asset root, and registers the module's component type.
#pragma once

#include "engine/core/Game.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneManager.h"

namespace engine {

class TypeRegistry;

// "ObjectSwitch".
void register_scene_types(TypeRegistry& types);

SceneManager& install_scene(Game& game, BuildList build);

}  // namespace engine
