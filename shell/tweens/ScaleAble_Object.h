// ScaleAble_Object: grows or shrinks its object to (XScale, yScale) when it starts; z keeps
// whatever the scene gave it.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class ScaleAble_Object : public engine::Component {
 public:
  float time = 1;
  float XScale = 1;
  float yScale = 1;

  void start() override;

  static void register_type(engine::TypeRegistry& types);
};
