// NamedObjectCall: lets a scene event reach a component of another scene's object that is still
// there, such as the ad manager's object surviving from the start-up scene, which a binding's
// path cannot name. Call() runs `operation` of the `component` on the active object `objectName`.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class NamedObjectCall : public engine::Component {
 public:
  std::string objectName;
  std::string component;
  std::string operation;

  // Nothing there (a scene started on its own, a build without that component) is one warning
  // line and no call.
  void Call();

  static void register_type(engine::TypeRegistry& types);
};
