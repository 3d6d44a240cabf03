// Sorting_Order: the pick-up look of a loose part. While the finger holds it the part is drawn
// on top, enlarged, carries the scene's follow effect, and an optional companion object is
// tinted; on release it drops back to its resting order and size.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

class Sorting_Order : public engine::Component {
 public:
  static constexpr int32_t kHeldOrder = 2000;
  static constexpr int32_t kRestingOrder = 1500;
  static constexpr float kHeldScale = 120;
  static constexpr float kRestingScale = 96;
  static constexpr float kFollowEffectScale = 2.5f;

  engine::Color Rplacecolor;
  engine::Ref<engine::Object> othergameobject;

  void on_pointer_down() override;
  void on_pointer_up() override;

  static void register_type(engine::TypeRegistry& types);

 private:
  engine::Color OldColor;
};
