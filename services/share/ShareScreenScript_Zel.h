// ShareScreenScript_Zel: a share button's action. It asks the scene's screenshot service for a
// capture with no object of its own hidden or added.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class ShareScreenScript_Zel : public engine::Component {
 public:
  // Throws when the scene has no GeneralScript, so the engine's guard names what is missing.
  void ShareScreenShot();

  static void register_type(engine::TypeRegistry& types);
};
