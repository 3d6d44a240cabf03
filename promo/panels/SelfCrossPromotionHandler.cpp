/*
 * Fills in what the shared single-pick panel leaves open for this feed: the address read at
 * start-up, the picture lookup by index, and the display routine, which finishes its picture work
 * before it picks an app and may start an update check.
 */
#include "promo/panels/SelfCrossPromotionHandler.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "promo/descriptor/FeedCache.h"
#include "promo/panels/PromoFeedLinks.h"

using Tarnwick::SelfCrossPromo::SelfCrossPromoUtils;

engine::PerGame<bool> SelfCrossPromotionHandler::_updatesChecked{false};

const std::string& SelfCrossPromotionHandler::configured_address() {
  return promo::PromoFeedLinks::of(game()).self_cross_promo;
}

std::shared_ptr<engine::Sprite> SelfCrossPromotionHandler::sprite_of(int index) {
  return SelfCrossPromoUtils::GetSprite(game(), index);
}

engine::Routine<> SelfCrossPromotionHandler::updateMoreAppsPage(std::string responseJson) {
  return apply_descriptor(std::move(responseJson));
}

engine::Routine<> SelfCrossPromotionHandler::updateUI(bool forceReplace) {
  if (!_currentDesc) {
    log_error("SelfCrossPromo: desciptor is NULL");
    co_return;
  }
  co_await picture_pass(forceReplace);
  if (SplashLoadCrossPromotion) co_return;
  show_random_app({&*PlayBtn, &*OkBtn});
  // A forced pass does not start a check, so a redraw made with forceReplace cannot set off
  // another one from here.
  if (!forceReplace && !_updatesChecked) checkForUpdates();
}

void SelfCrossPromotionHandler::register_type(engine::TypeRegistry& types) {
  auto b = types.add<SelfCrossPromotionHandler>("SelfCrossPromotionHandler");
  register_panel_fields(b);
  b.field("OkBtn", &SelfCrossPromotionHandler::OkBtn);
}
