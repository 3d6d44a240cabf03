#include "promo/panels/NativeAdsHandler.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/time/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "promo/descriptor/FeedCache.h"
#include "promo/panels/PromoFeedLinks.h"

using Tarnwick::SelfCrossPromo::NativeAdsUtils;

engine::PerGame<bool> NativeAdsHandler::_updatesChecked{false};

const std::string& NativeAdsHandler::configured_address() {
  return promo::PromoFeedLinks::of(game()).native_ads;
}

std::shared_ptr<engine::Sprite> NativeAdsHandler::sprite_of(int index) {
  return NativeAdsUtils::GetSprite(game(), index);
}

engine::Routine<> NativeAdsHandler::updateNativeAds(std::string responseJson) {
  return apply_descriptor(std::move(responseJson));
}

engine::Routine<> NativeAdsHandler::updateUI(bool forceReplace) {
  if (!_currentDesc) {
    log_error("NativeAds: desciptor is NULL");
    co_return;
  }
  if (SplashLoadCrossPromotion) {
    co_await picture_pass(forceReplace);
    co_return;
  }
  // A newer descriptor's pictures are all fetched again once; later repetitions fetch only
  // what is missing, so a card that stays up does not download every picture every 10 s.
  for (bool force = forceReplace;; force = false) {
    co_await picture_pass(force);
    show_random_app({&*PlayBtn});
    if (!forceReplace && !_updatesChecked) checkForUpdates();
    co_await engine::wait_realtime(kRotationSeconds);
  }
}

void NativeAdsHandler::register_type(engine::TypeRegistry& types) {
  auto b = types.add<NativeAdsHandler>("NativeAdsHandler");
  register_panel_fields(b);
}
