/*
 * Registers the type by name, with no fields or operations.
 */
#include "services/analytics/StartGameAnalytics.h"

#include "engine/core/Reflection.h"

void StartGameAnalytics::register_type(engine::TypeRegistry& types) {
  types.add<StartGameAnalytics>("StartGameAnalytics");
}
