/*
 * Registers the enumeration unless its type is already known, so several components can each
 * request it.
 */
#include "shell/scenes/SceneUnlocking.h"

#include "engine/core/Reflection.h"

void register_scene_unlocking(engine::TypeRegistry& types) {
  if (types.find_enum(typeid(SceneUnlocking))) return;
  types.enumeration<SceneUnlocking>("SceneUnlocking",
                                    {{"FromSceneString", 0}, {"FromSceneIndex", 1}});
}
