// The one place that knows every game-layer type. Each game module offers a
// `register_<module>_types(engine::TypeRegistry&)` and is listed here in dependency order
// (enumerations before the types whose fields use them).
#include "app/Registration.h"

#include "ads/rewarded/Register.h"
#include "engine/core/Game.h"
#include "games/armor/Register.h"
#include "games/assembler/Register.h"
#include "games/colouring/Register.h"
#include "games/effects/Register.h"
#include "games/placement/Register.h"
#include "games/runner/Register.h"
#include "games/swipelist/Register.h"
#include "promo/panels/Register.h"
#include "services/Register.h"
#include "services/share/Register.h"
#include "shell/Register.h"
#include "shell/tweens/Register.h"

namespace app {

void register_game_types(engine::Game& game) {
  register_tween_components(game);
  register_shell_types(game);
  register_ad_types(game);
  register_placement_types(game);
  register_assembler_types(game);
  register_armor_types(game);
  register_share_types(game);
  register_colouring_types(game);
  register_runner_types(game);
  register_effects_types(game);
  register_swipelist_types(game);
  register_engagement_types(game);
  register_promo_types(game);
}

void restore_stored_choices(engine::Game& game) {
  restore_shell_state(game);
  restore_engagement_state(game);
}

}  // namespace app
