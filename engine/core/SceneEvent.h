// SceneEvent: a list of bindings set in scene data (target object, component type, operation,
// optional argument), run in order when the event fires, such as a button's click.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace engine {

class Object;

struct EventBinding {
  Ref<Object> target;
  std::string component;  // registered type name
  std::string method;     // registered operation name
  Value arg;
};

struct SceneEvent {
  std::vector<EventBinding> bindings;
  // Runs every binding inside the engine's guard. A binding whose target object is gone does
  // nothing (as on the phone); a target without the component logs one error line; an
  // operation the component does not have is refused when the scene is loaded.
  void invoke() const;
  bool empty() const { return bindings.empty(); }
};

}  // namespace engine
