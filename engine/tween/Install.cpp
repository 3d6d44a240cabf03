// Registration of the tween module. The easing names come from the easing table itself, so the
// enumeration can never disagree with ease_name().
#include "engine/tween/Install.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweens.h"

namespace engine {

void install_tween(Game& game) {
  std::vector<std::pair<std::string, int>> eases;
  for (int code = 0; code < kEaseCount; ++code)
    eases.emplace_back(ease_name(static_cast<Ease>(code)), code);
  game.types().enumeration<Ease>("Ease", std::move(eases));
  game.types().enumeration<LoopType>("LoopType", {{"none", 0}, {"loop", 1}, {"pingPong", 2}});
  if (!game.subsystem<Tweens>()) game.add_subsystem<Tweens>(game);
}

}  // namespace engine
