// Contact delivery looks every collider up again before each call: an earlier callback of the
// same step may have disabled, deactivated or destroyed it, and then it reports nothing.
#pragma once

#include "engine/core/Game.h"

namespace engine {

template <class T>
T* live_collider(Game& game, Handle h) {
  auto* c = static_cast<Component*>(game.handles().get(h));
  if (!c || !c->is_active_and_enabled() || c->destroy_pending() || c->object().is_destroying())
    return nullptr;
  return static_cast<T*>(c);
}

}  // namespace engine
