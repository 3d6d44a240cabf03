#include "shell/sound/BgSoundScript.h"

#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

void BgSoundScript::awake() {
  for (BgSoundScript* other : game().world().find_components<BgSoundScript>()) {
    if (other == this || !other->object().survives()) continue;
    // Deactivating first keeps the components after this one (the music source) from waking.
    object().set_active(false);
    game().world().destroy(object());
    return;
  }
}

void BgSoundScript::start() {
  object().mark_survives();
}

void BgSoundScript::register_type(engine::TypeRegistry& types) {
  types.add<BgSoundScript>("BgSoundScript");
}
