// AdOverlay: the component on the full-screen test ad's root object ("/AdOverlay"). Its Close
// operation is the close button's action, so a script can close the ad with a "call" step as
// well as by tapping "/AdOverlay/Close"; before the close button shows it does nothing.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class TypeRegistry;

class AdOverlay : public Component {
 public:
  void Close();
  void write_state(nlohmann::json& out) const override;
  static void register_type(TypeRegistry& types);
};

}  // namespace engine
