// How components reach the game's tween service. A scene that uses them in a game without the
// tween module is a set-up mistake, so the error names the fix.
#pragma once

#include <stdexcept>

#include "engine/core/Game.h"
#include "engine/tween/Tweens.h"

namespace engine {

inline Tweens& tweens_of(Game& game) {
  auto* tweens = game.subsystem<Tweens>();
  if (!tweens)
    throw std::logic_error("no tween service: call engine::install_tween(game) before loading");
  return *tweens;
}

}  // namespace engine
