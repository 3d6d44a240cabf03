// Installing the scene module in a Game: adds the SceneManager for the build's scene list,
// with the scene files below the game's asset root.
#pragma once

#include "engine/core/Game.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneManager.h"

namespace engine {

inline SceneManager& install_scene(Game& game, BuildList build) {
  return game.add_subsystem<SceneManager>(game, std::move(build), game.assets().root());
}

}  // namespace engine
