// DisableLogs: when it starts, switches the whole app's log output on or off; the switch holds
// until another DisableLogs starts. A build whose platform configuration turns logs off
// ("logsEnabled": false, a release build) stays quiet whatever `ShowLogs` says.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class DisableLogs : public engine::Component {
 public:
  bool ShowLogs = false;

  void start() override;

  static void register_type(engine::TypeRegistry& types);
};
