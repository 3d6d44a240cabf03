// Color_pick: a piece of the colouring picture that changes tint each time it is touched,
// through the first four colours of `NewColor` and round again. Each piece keeps its own cycle.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class TypeRegistry;
}

class Color_pick : public engine::Component {
 public:
  static constexpr int32_t kCycle = 4;

  std::vector<engine::Color> NewColor;
  // Touches in the current cycle, 0 to kCycle - 1 between touches.
  int32_t _colorCount = 0;

  void start() override;
  void on_pointer_down() override;

  void write_state(nlohmann::json& out) const override;
  static void register_type(engine::TypeRegistry& types);
};
