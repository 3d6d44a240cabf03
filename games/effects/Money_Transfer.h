// Money_Transfer: a piggy bank (or any goal) that takes a dragged "Player" object reaching it
// through a 3D trigger contact: the pointer hint goes, a burst plays, the object can no longer be
// dragged and settles on the goal; a second later the "nxt.png2" object slides in. `onTake` is
// raised once the object has settled, for the scene's sound and the goal's answer.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

class Money_Transfer : public engine::Component {
 public:
  static constexpr float kNextAfter = 1;
  static constexpr float kNextX = -5.584f;

  engine::SceneEvent onTake;

  void on_trigger_enter(engine::Object& other) override;
  void Next();

  static void register_type(engine::TypeRegistry& types);
};
