/*
 * Opens its target by build index, so reordering the scenes in the build changes which one
 * appears.
 */
#include "shell/scenes/LoadScene.h"

#include "engine/core/Reflection.h"
#include "engine/scene/SceneManager.h"

void LoadScene::LoadMe() {
  engine::SceneManager::of(game()).load(kTargetIndex);
}

void LoadScene::register_type(engine::TypeRegistry& types) {
  types.add<LoadScene>("LoadScene").op("LoadMe", &LoadScene::LoadMe);
}
