// SceneBanner: what a scene that the ad manager's own callers do not cover does with the banner
// when it starts. The effect and dress-up scenes open straight from the selection screen, whose
// banner would otherwise stay over their buttons.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class SceneBanner : public engine::Component {
 public:
  // Shown (the ad manager's ShowBanner) or hidden (HideBanner) when the scene starts.
  bool show = false;

  void start() override;

  static void register_type(engine::TypeRegistry& types);
};
