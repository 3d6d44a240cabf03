// Translate: the runner's scrolling scenery. Moves its object along its own x axis at Speed
// units per second of game time and removes it 20 s of game time after it starts, so spawned
// pieces never pile up. Disabling it (an ad break) holds the object still.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class Translate : public engine::Component {
 public:
  static constexpr float kLifetime = 20;

  float Speed = 0;

  void start() override;
  void update() override;
  // Removes the object; scheduled by start.
  void Wait();

  static void register_type(engine::TypeRegistry& types);
};
