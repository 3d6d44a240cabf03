// Loading: the start-up scene's one job, opening "Main_Menu" `time` seconds of game time after
// it starts (time for the ad manager and the first frame to settle).
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class Loading : public engine::Component {
 public:
  static constexpr const char* kMainMenu = "Main_Menu";

  double time = 0;

  void start() override;
  void loadscene();

  static void register_type(engine::TypeRegistry& types);
};
