// LoadScene: a button action that opens the scene at build index 1 at once.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class LoadScene : public engine::Component {
 public:
  static constexpr int kTargetIndex = 1;

  void LoadMe();

  static void register_type(engine::TypeRegistry& types);
};
