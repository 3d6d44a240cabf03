/*
 * Switches its own object off at start; it has no fields, so only its type is registered.
 */
#include "promo/panels/LoadScreenWithNativeAd_Zel.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

void LoadScreenWithNativeAd_Zel::start() {
  object().set_active(false);
}

void LoadScreenWithNativeAd_Zel::register_type(engine::TypeRegistry& types) {
  types.add<LoadScreenWithNativeAd_Zel>("LoadScreenWithNativeAd_Zel");
}
