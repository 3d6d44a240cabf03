/*
 * Hooks a click handler onto the Button that shares its object and exposes the naming fields and
 * the handler to scene data. The handler body is empty, so a click changes nothing.
 */
#include "services/analytics/GAEvents.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"

void GAEvents::on_enable() {
  // An object without a Button is passed over silently.
  if (auto* button = object().get_component<engine::Button>())
    button->add_listener([self = engine::Ref<GAEvents>(this)] {
      // The button may still hold this listener after the component is gone; the Ref then gives
      // null and the click is dropped.
      if (GAEvents* c = self.get()) c->ButtonEvent();
    });
}

void GAEvents::ButtonEvent() {}

void GAEvents::register_type(engine::TypeRegistry& types) {
  types.add<GAEvents>("GAEvents")
      .field("customSceen", &GAEvents::customSceen)
      .field("customPanel", &GAEvents::customPanel)
      .field("customButton", &GAEvents::customButton)
      .field("CustomSceenName", &GAEvents::CustomSceenName)
      .field("customPanelName", &GAEvents::customPanelName)
      .field("customButtonName", &GAEvents::customButtonName)
      .field("OpenString", &GAEvents::OpenString)
      .field("closeString", &GAEvents::closeString)
      .field("clickString", &GAEvents::clickString)
      .op("ButtonEvent", &GAEvents::ButtonEvent);
}
