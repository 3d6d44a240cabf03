/*
 * Serves interstitial locks in three steps: CallAdToUnockItem tests for a network and starts a
 * ping, the reply runs InternetResponce, and that picks AdMob or the ironSource-first path. The
 * static instance and callBackObjectForInter are shared with the locks, which set the latter
 * before they call.
 */
#include "ads/rewarded/InterstitialBasedItemsUnlocking_Zel.h"

#include <exception>

#include "ads/callers/AdsCaller_Zel.h"
#include "ads/config/AssignAdIds_Zel.h"
#include "ads/config/ExceptionReport.h"
#include "ads/connectivity/CheckInternetConnectivity_Zel.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Network.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/ui/Toasts.h"

engine::Ref<engine::Object> InterstitialBasedItemsUnlocking_Zel::callBackObjectForInter;

InterstitialBasedItemsUnlocking_Zel::~InterstitialBasedItemsUnlocking_Zel() {
  // Only the serving component clears the shared state; a duplicate that removes itself must leave
  // the instance and the waiting lock alone.
  if (instance.is(this)) {
    instance = nullptr;
    callBackObjectForInter = nullptr;
  }
}

void InterstitialBasedItemsUnlocking_Zel::awake() {
  if (!instance)
    instance = this;
  else
    game().world().destroy(*static_cast<engine::Component*>(this));
}

void InterstitialBasedItemsUnlocking_Zel::CallAdToUnockItem() {
  try {
    if (!game().network().has_connection()) {
      game().require<engine::Toasts>().show("Sorry,No Internet Connection", true);
      return;
    }
    CheckInternetConnectivity_Zel* checker = CheckInternetConnectivity_Zel::_instance;
    if (!checker) throw std::runtime_error("no CheckInternetConnectivity_Zel in the game");
    // The reply can come after this component is gone. The callback therefore holds a Ref, finds
    // null in that case and does nothing.
    engine::Ref<InterstitialBasedItemsUnlocking_Zel> self(this);
    checker->CheckInternetConnection([self](bool resp, std::shared_ptr<engine::Ping> p) {
      if (auto* u = self.get())
        u->game().guard(u, "InternetResponce", [&] { u->InternetResponce(resp, p); });
    });
  } catch (const std::exception& e) {
    report_exception(game(), e.what(), "function not set");
  }
}

void InterstitialBasedItemsUnlocking_Zel::InternetResponce(bool, std::shared_ptr<engine::Ping>) {
  // The reply's content is unused; it only sets when the choice is made. Without an
  // AssignAdIds_Zel, or with IsForFamily off, ironSource goes first. "showAds" falls back to false
  // when it has no value.
  const AssignAdIds_Zel* ads = AssignAdIds_Zel::instance;
  if (ads && ads->IsForFamily && !game().remote_config().get_bool("showAds", false))
    show_admob_interstitial();
  else
    ApplovinAd();
}

void InterstitialBasedItemsUnlocking_Zel::ApplovinAd() {
  try {
    show_interstitial_ironsource_first();
  } catch (const std::exception& e) {
    report_exception(game(), e.what(), "function not set");
  }
}

void InterstitialBasedItemsUnlocking_Zel::register_type(engine::TypeRegistry& types) {
  types.add<InterstitialBasedItemsUnlocking_Zel>("InterstitialBasedItemsUnlocking_Zel")
      .op("CallAdToUnockItem", &InterstitialBasedItemsUnlocking_Zel::CallAdToUnockItem)
      .op("ApplovinAd", &InterstitialBasedItemsUnlocking_Zel::ApplovinAd);
}
