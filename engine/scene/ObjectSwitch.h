// ObjectSwitch: lets scene events, buttons and scripts switch the object it sits on on or off,
// or destroy it, by operation name. Scene events can only name operations of components, and
// showing or hiding a panel is the most common thing a button does.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class TypeRegistry;

class ObjectSwitch : public Component {
 public:
  void SetActive(bool active);
  void Toggle();
  void Destroy();

  static void register_type(TypeRegistry& types);
};

}  // namespace engine
