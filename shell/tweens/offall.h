// offall: while a panel is open its draggable pieces must not be picked up through it, so
// while this component is enabled the listed objects' 2D box colliders are switched off, and
// switched on again when it is disabled. Objects without a box collider are left alone.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

class offall : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> dragable;

  void on_enable() override;
  void on_disable() override;

  static void register_type(engine::TypeRegistry& types);

 private:
  void set_colliders(bool on);
};
