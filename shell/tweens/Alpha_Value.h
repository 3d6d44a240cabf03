// Alpha_Value: fades its object's sprite in, by 0.7 of alpha per second of game time, and
// paints it white. It never stops: past 1 the sprite simply stays fully opaque.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class Alpha_Value : public engine::Component {
 public:
  static constexpr float kAlphaPerSecond = 0.7f;

  void start() override;
  void update() override;

  static void register_type(engine::TypeRegistry& types);

 private:
  bool warned_ = false;
};
