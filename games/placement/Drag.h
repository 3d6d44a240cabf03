// Drag: moves a touched object with the finger, keeping the distance from the finger it had at
// touch-down, and puts it back where it was picked up when the finger is lifted. The pick-up
// point lives in GameManager, one for the whole game, as the other placement pieces expect.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/platform/ListenerList.h"

namespace engine {
class TypeRegistry;
}

class Drag : public engine::Component {
 public:
  // Listeners added while one is raised wait for the next time; removed ones are skipped at once.
  using Notification = engine::ListenerList<>;

  Notification ActionDownEvent;
  Notification ActionMoveEvent;
  Notification ActionUpEvent;

  void on_pointer_down() override;
  void on_pointer_drag() override;
  void on_pointer_up() override;

  static void register_type(engine::TypeRegistry& types);

 private:
  // The pointer on the z = 0 plane of the world, through the main camera.
  engine::Vec3 pointer_world() const;

  engine::Vec3 offset;
};
