#include "ads/config/SceneBanner.h"

#include "ads/config/AssignAdIds_Zel.h"
#include "engine/core/Reflection.h"

void SceneBanner::start() {
  // Without the ad manager (a scene opened on its own) there is no banner to change.
  AssignAdIds_Zel* ads = AssignAdIds_Zel::instance;
  if (!ads) return;
  if (show)
    ads->ShowBanner();
  else
    ads->HideBanner();
}

void SceneBanner::register_type(engine::TypeRegistry& types) {
  types.add<SceneBanner>("SceneBanner").field("show", &SceneBanner::show);
}
