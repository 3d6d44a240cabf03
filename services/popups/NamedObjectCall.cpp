/*
 * Resolves an object, a component and an operation by name at each call, then runs the operation
 * under the game's guard.
 */
#include "services/popups/NamedObjectCall.h"

#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

void NamedObjectCall::Call() {
  const std::string what = component + "." + operation + " on '" + objectName + "'";
  engine::Object* target = game().world().find(objectName);
  engine::Component* c = target ? target->get_component(component) : nullptr;
  // Each failed lookup passes null to the next, so the single test of op covers all three, and a
  // non-null op means c is non-null too.
  const engine::OpInfo* op = c ? c->type().find_op(operation) : nullptr;
  if (!op) {
    game().log().warning("NamedObjectCall: no " + what + " in this run; nothing called");
    return;
  }
  // The empty braces pass no arguments to the operation.
  game().guard(c, operation, [&] { op->call(*c, {}); });
}

void NamedObjectCall::register_type(engine::TypeRegistry& types) {
  types.add<NamedObjectCall>("NamedObjectCall")
      .field("objectName", &NamedObjectCall::objectName)
      .field("component", &NamedObjectCall::component)
      .field("operation", &NamedObjectCall::operation)
      .op("Call", &NamedObjectCall::Call);
}
