/*
 * Decides at start whether promotions may run and where the descriptor comes from. Later, when a
 * display routine asks, it draws one random entry and ties the picture, the id and the button
 * actions to it. If promotions are not allowed, start ends with no address set and no feed opened.
 */
#include "promo/panels/SinglePickPanel.h"

#include "ads/config/AssignAdIds_Zel.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/platform/Network.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace promo {

bool promotions_allowed(engine::Game& game) {
  if (game.remote_config().get_bool("showAds", false)) return true;
  return AssignAdIds_Zel::instance && AssignAdIds_Zel::instance->TestingInEditor;
}

void SinglePickPanel::start() {
  if (!SplashLoadCrossPromotion) PromoImage->object().set_active(false);
  if (!promotions_allowed(game())) return;
  configFileUrl = configured_address();
  // An existing cache wins even when the device is online; with neither cache nor connection,
  // nothing is loaded here.
  if (settings_exist())
    open_cache();
  else if (game().network().has_connection())
    checkForUpdates();
  if (logOn) log_info(prefixed(": data path: ") + settings_file());
}

void SinglePickPanel::show_random_app(std::initializer_list<engine::Button*> buttons) {
  const auto desc = _currentDesc;
  if (!desc) return;
  if (desc->Items.empty()) {
    // Nothing to promote: the panel stays out of sight rather than showing an empty frame.
    PromoImage->object().set_active(false);
    return;
  }
  const int r = game().random().range(0, static_cast<int>(desc->Items.size()));
  randomNumberofApps = r;
  id = desc->Items[r].Id.value_or("");
  if (id == own_package_id()) {
    PromoImage->object().set_active(false);
  } else {
    PromoImage->object().set_active(true);
    PromoImage->set_sprite(sprite_of(r));
  }
  for (engine::Button* b : buttons) {
    // Without the clearing, a repeated pick would leave the earlier app's action on the button
    // beside the new one.
    b->remove_all_listeners();
    b->add_listener(getBtnAction(id));
  }
}

}  // namespace promo
