// Active_Object: shows a list of scene objects one after another, `Time` seconds of game time
// apart, starting with the first at once. Each call starts its own, independent sequence.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

class Active_Object : public engine::Component {
 public:
  double Time = 1;
  std::vector<engine::Ref<engine::Object>> _numberOfObject;

  // Bound to buttons and scene events: starts LoadDisActiveObject on this component.
  void OnclickActiveObject_Method();
  // The sequence itself. It ends `Time` seconds after the last object appears; an empty entry
  // in the list stops it there, with the entry named in the error line.
  engine::Routine<> LoadDisActiveObject();

  static void register_type(engine::TypeRegistry& types);
};
