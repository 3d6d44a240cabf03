/*
 * Forwards three operations to the component's object and its world, and registers them under
 * string names so that they can be called through the type registry.
 */
#include "engine/scene/ObjectSwitch.h"

#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

void ObjectSwitch::SetActive(bool active) {
  object().set_active(active);
}

void ObjectSwitch::Toggle() {
  object().set_active(!object().active_self());
}

void ObjectSwitch::Destroy() {
  game().world().destroy(object());
}

void ObjectSwitch::register_type(TypeRegistry& types) {
  types.add<ObjectSwitch>("ObjectSwitch")
      .op("SetActive", &ObjectSwitch::SetActive)
      .op("Toggle", &ObjectSwitch::Toggle)
      .op("Destroy", &ObjectSwitch::Destroy);
}

}  // namespace engine
