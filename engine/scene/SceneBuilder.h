// Building a parsed scene into objects, on the main thread: detached objects with their
// components and field values first (references resolved against the new objects), then the
// templates are registered and the roots adopted in file order, which runs their lifecycle.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/SceneData.h"

namespace engine {

class Game;

// Objects built from a scene file and not yet in the world. Dropping it frees them.
struct BuiltScene {
  std::vector<std::unique_ptr<Object>> objects;
  std::vector<std::unique_ptr<Object>> templates;
};

class SceneBuilder {
 public:
  // Throws LoadError if a field cannot be filled after all (the registry changed since the
  // scene was parsed); nothing reaches the world then.
  static BuiltScene build(Game& game, const ParsedScene& scene);
  // Registers the templates, then adopts each root in file order.
  static void commit(Game& game, BuiltScene built);
};

// build + commit: adds the scene to what is open. The scene manager clears the open scene
// between the two.
void instantiate(Game& game, const ParsedScene& scene);

}  // namespace engine
