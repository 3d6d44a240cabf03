#include "shell/tweens/offOncollder.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider2D.h"

void offOncollder::on_disable() {
  // A scene without any box collider has nothing to switch back on; that is not an error.
  if (auto* box = game().world().find_component<engine::BoxCollider2D>()) box->set_enabled(true);
}

void offOncollder::register_type(engine::TypeRegistry& types) {
  types.add<offOncollder>("offOncollder");
}
