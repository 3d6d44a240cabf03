/*
 * Combines the component's own switch with the device's setting once, at start; both must be true
 * for log output.
 */
#include "services/analytics/DisableLogs.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Device.h"

void DisableLogs::start() {
  game().log().set_enabled(ShowLogs && game().device().info().logs_enabled);
}

void DisableLogs::register_type(engine::TypeRegistry& types) {
  types.add<DisableLogs>("DisableLogs").field("ShowLogs", &DisableLogs::ShowLogs);
}
