// EatScript: the food of the eating scene. A touch on it takes a bite where the finger is (its
// own FinalScene stamps the mask), hides the cursor while the finger is down and raises
// ActionDownEvent; the move and up lists exist for listeners but are never raised.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "games/effects/FinalScene.h"
#include "games/placement/Drag.h"

namespace engine {
class TypeRegistry;
}

class EatScript : public engine::Component {
 public:
  Drag::Notification ActionDownEvent;
  Drag::Notification ActionMoveEvent;
  Drag::Notification ActionUpEvent;

  void awake() override;
  void on_destroy() override;
  void on_pointer_down() override;
  void on_pointer_up() override;

  engine::Vec3 last_touch() const { return offset; }
  FinalScene* final_scene() const { return fsScript.get(); }

  static void register_type(engine::TypeRegistry& types);

 private:
  void show_cursor();

  engine::Vec3 offset;
  std::unique_ptr<FinalScene> fsScript;
};
