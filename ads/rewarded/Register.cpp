/*
 * Fills the type registry with the rewarded and interstitial unlocking components, and gathers the
 * other ad modules' registrations into one call.
 */
#include "ads/rewarded/Register.h"

#include "ads/admob/Register.h"
#include "ads/callers/Register.h"
#include "ads/config/AdEnums.h"
#include "ads/config/Register.h"
#include "ads/connectivity/Register.h"
#include "ads/ironsource/Register.h"
#include "ads/rewarded/DestroyableInterstitialAdCaller_Zel.h"
#include "ads/rewarded/DestroyableRewardedAdCaller_Zel.h"
#include "ads/rewarded/InterstitialBasedItemsUnlocking_Zel.h"
#include "ads/rewarded/RewardVideoAdCaller_Zel.h"
#include "ads/rewarded/RewardedVideoConfirmationPopup_Zel.h"
#include "ads/rewarded/WatchRewardedVideoAd_Zel.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"

void register_rewarded_types(engine::Game& game) {
  engine::TypeRegistry& types = game.types();
  // This type is the first component added below, so finding it stands for the whole group and a
  // repeated call adds nothing.
  if (types.find("WatchRewardedVideoAd_Zel")) return;
  // The enums go in before the lock components, whose interstitialAdType and rewardedVideoType
  // fields use them.
  register_ad_enums(types);
  WatchRewardedVideoAd_Zel::register_type(types);
  RewardVideoAdCaller_Zel::register_type(types);
  DestroyableRewardedAdCaller_Zel::register_type(types);
  DestroyableInterstitialAdCaller_Zel::register_type(types);
  InterstitialBasedItemsUnlocking_Zel::register_type(types);
  RewardedVideoConfirmationPopup_Zel::register_type(types);
}

void register_ad_types(engine::Game& game) {
  register_ad_config_types(game);
  register_connectivity_types(game);
  register_ironsource_types(game);
  register_admob_types(game);
  register_callers_types(game);
  register_rewarded_types(game);
}
