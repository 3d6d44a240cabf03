/*
 * Hands a button press to the scene's screenshot service; the two nulls mean the capture has no
 * object to hide or reveal.
 */
#include "services/share/ShareScreenScript_Zel.h"

#include "engine/core/Reflection.h"
#include "services/share/GeneralScript.h"

void ShareScreenScript_Zel::ShareScreenShot() {
  GeneralScript::service().TakeScreenShot(nullptr, nullptr);
}

void ShareScreenScript_Zel::register_type(engine::TypeRegistry& types) {
  types.add<ShareScreenScript_Zel>("ShareScreenScript_Zel")
      .op("ShareScreenShot", &ShareScreenScript_Zel::ShareScreenShot);
}
