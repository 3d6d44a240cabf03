// MoveAble_Object: slides its object to (XMove, YMove) in its parent's space when it starts,
// so a title or a button can be placed off-screen in the scene and glide in.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class MoveAble_Object : public engine::Component {
 public:
  float time = 1;
  float XMove = 0;
  float YMove = 0;

  void start() override;

  static void register_type(engine::TypeRegistry& types);
};
