// GAEvents: marks a button for analytics. Each enable adds one more click listener, which sends
// nothing in this game; the naming overrides are kept for the scene data that sets them.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class GAEvents : public engine::Component {
 public:
  bool customSceen = false;
  bool customPanel = false;
  bool customButton = false;
  std::string CustomSceenName;
  std::string customPanelName;
  std::string customButtonName;
  std::string OpenString = "Opens";
  std::string closeString = "close";
  std::string clickString = "ButtonClick";

  void on_enable() override;
  void ButtonEvent();

  static void register_type(engine::TypeRegistry& types);
};
