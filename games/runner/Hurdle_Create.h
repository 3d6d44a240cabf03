// Hurdle_Create: on a track section, shows one of the section's hidden hurdles, picked at random
// (through the game's seeded generator) when the section starts.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

class Hurdle_Create : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> Hurdle;

  void start() override;

  static void register_type(engine::TypeRegistry& types);
};
