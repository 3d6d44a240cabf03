/*
 * Schedules one delayed call when the scene starts, which opens the main menu; the delay is the
 * registered "time" field.
 */
#include "shell/scenes/Loading.h"

#include "engine/core/Reflection.h"
#include "engine/scene/SceneManager.h"

void Loading::start() {
  invoke("loadscene", time);
}

void Loading::loadscene() {
  engine::SceneManager::of(game()).load(kMainMenu);
}

void Loading::register_type(engine::TypeRegistry& types) {
  types.add<Loading>("Loading").field("time", &Loading::time).op("loadscene", &Loading::loadscene);
}
