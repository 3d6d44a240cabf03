// offOncollder: when it is disabled (its panel closes), switches on the first 2D box collider
// found among the active objects of the open scenes, the one a panel switched off on opening.
// It does nothing on start, on enable or per frame.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class offOncollder : public engine::Component {
 public:
  void on_disable() override;

  static void register_type(engine::TypeRegistry& types);
};
