// RotateAble_Object: turns its object about z to RotateZ degrees (relative to its parent) when
// it starts, so a sign or a wheel swings into its resting angle.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class RotateAble_Object : public engine::Component {
 public:
  float time = 1;
  float RotateZ = 0;

  void start() override;

  static void register_type(engine::TypeRegistry& types);
};
