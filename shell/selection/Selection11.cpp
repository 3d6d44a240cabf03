/*
 * Reads the stored coin balance once at start and passes it through show_coins, the same path a
 * coin lock uses after a purchase, so both write one text.
 */
#include "shell/selection/Selection11.h"

#include <string>

#include "ads/config/AssignAdIds_Zel.h"
#include "common/Keys.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"

void Selection11::start() {
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance) ads->ShowBanner();
  // A store with no balance yet shows 0.
  show_coins(game().settings().get_int(settings_keys::kHighsSore, 0));
}

void Selection11::show_coins(int32_t balance) {
  Score_Text->set_text(std::to_string(balance));
}

void Selection11::register_type(engine::TypeRegistry& types) {
  types.add<Selection11>("Selection11").field("Score_Text", &Selection11::Score_Text);
}
