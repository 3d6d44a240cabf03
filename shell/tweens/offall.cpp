#include "shell/tweens/offall.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider2D.h"

void offall::on_enable() {
  set_colliders(false);
}

void offall::on_disable() {
  set_colliders(true);
}

void offall::set_colliders(bool on) {
  // Pieces may have been destroyed (placed, cloned away) since the scene was built; they are
  // skipped like pieces without a collider rather than stopping the rest of the list.
  for (const auto& ref : dragable) {
    engine::Object* o = ref.get();
    if (!o || o->is_destroying()) continue;
    if (auto* box = o->get_component<engine::BoxCollider2D>()) box->set_enabled(on);
  }
}

void offall::register_type(engine::TypeRegistry& types) {
  types.add<offall>("offall").field("dragable", &offall::dragable);
}
