/*
 * Carries a lock from locked to open. on_enable reads the stored value and either opens the lock
 * or disables the item's touch target; CallInterstiatialAdForReward names this lock as the one
 * waiting and asks the shared InterstitialBasedItemsUnlocking_Zel for an ad; AdWatched opens it.
 * Opening destroys the lock's own object, so only the stored value can open it again on a later
 * visit.
 */
#include "ads/rewarded/DestroyableInterstitialAdCaller_Zel.h"

#include <exception>

#include "ads/config/ExceptionReport.h"
#include "ads/rewarded/InterstitialBasedItemsUnlocking_Zel.h"
#include "ads/rewarded/LockTarget.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Network.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Toasts.h"

void DestroyableInterstitialAdCaller_Zel::on_enable() {
  try {
    if (game().settings().get_int(object().name(), 0) != 0)
      AdWatched();
    else
      set_locked_item_target(object(), false);
  } catch (const std::exception& e) {
    report_exception(game(), e.what(), "function not set");
  }
}

void DestroyableInterstitialAdCaller_Zel::CallInterstiatialAdForReward() {
  try {
    if (!game().network().has_connection()) {
      game().require<engine::Toasts>().show(kNoNetwork, true);
      return;
    }
    // Set before the call below, so the waiting lock is known when the ad flow starts. A tap on
    // another lock replaces it.
    InterstitialBasedItemsUnlocking_Zel::callBackObjectForInter = &object();
    if (!InterstitialBasedItemsUnlocking_Zel::instance)
      throw std::runtime_error("no InterstitialBasedItemsUnlocking_Zel in the game");
    InterstitialBasedItemsUnlocking_Zel::instance->CallAdToUnockItem();
  } catch (const std::exception& e) {
    report_exception(game(), e.what(), "function not set");
  }
}

void DestroyableInterstitialAdCaller_Zel::AdWatched() {
  try {
    InterstitialBasedItemsUnlocking_Zel::callBackObjectForInter = nullptr;
    // TempUnlock stores nothing, so on_enable finds 0 next time and locks the item again.
    if (interstitialAdType == InterstitialAdType::PermanentUnlock)
      game().settings().set_int(object().name(), 1);
    set_locked_item_target(object(), true);
    game().world().destroy(object());
  } catch (const std::exception& e) {
    report_exception(game(), e.what(), "function not set");
  }
}

void DestroyableInterstitialAdCaller_Zel::register_type(engine::TypeRegistry& types) {
  types.add<DestroyableInterstitialAdCaller_Zel>("DestroyableInterstitialAdCaller_Zel")
      .field("interstitialAdType", &DestroyableInterstitialAdCaller_Zel::interstitialAdType)
      .op("CallInterstiatialAdForReward",
          &DestroyableInterstitialAdCaller_Zel::CallInterstiatialAdForReward)
      .op("AdWatched", &DestroyableInterstitialAdCaller_Zel::AdWatched);
}
