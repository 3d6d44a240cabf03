// How a scene changer names its target: by the scene's name or by its build index. Scene data
// stores the integer, so keep the numbers.
#pragma once

#include <cstdint>

namespace engine {
class TypeRegistry;
}

enum class SceneUnlocking : int32_t { FromSceneString = 0, FromSceneIndex = 1 };

// Registers "SceneUnlocking" once.
void register_scene_unlocking(engine::TypeRegistry& types);
