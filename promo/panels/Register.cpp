#include "promo/panels/Register.h"

#include "engine/core/Game.h"
#include "promo/descriptor/PromoFetch.h"
#include "promo/panels/GifCrossPromotionHandler_Zel.h"
#include "promo/panels/ItemLoader.h"
#include "promo/panels/ItemView.h"
#include "promo/panels/LoadScreenWithNativeAd_Zel.h"
#include "promo/panels/MoreAppsHandler.h"
#include "promo/panels/MoreAppsScrollController.h"
#include "promo/panels/MoreGamesForCrossPromo_Zel.h"
#include "promo/panels/NativeAdsHandler.h"
#include "promo/panels/SelfCrossPromotionHandler.h"
#include "promo/panels/ShowCrossPromotion_Zel.h"

void register_promo_types(engine::Game& game) {
  // Added now, not on the first request: a request made while the game walks its subsystems
  // must not grow their list.
  promo::PromoFetcher::of(game);
  engine::TypeRegistry& types = game.types();
  // Registering a type again would replace the record that loaded scenes' fields point at.
  if (types.find("SelfCrossPromotionHandler")) return;
  SelfCrossPromotionHandler::register_type(types);
  ItemView::register_type(types);
  ItemLoader::register_type(types);
  MoreAppsScrollController::register_type(types);
  MoreAppsHandler::register_type(types);
  NativeAdsHandler::register_type(types);
  LoadScreenWithNativeAd_Zel::register_type(types);
  GifCrossPromotionHandler_Zel::register_type(types);
  MoreGamesForCrossPromo_Zel::register_type(types);
  ShowCrossPromotion_Zel::register_type(types);
}
