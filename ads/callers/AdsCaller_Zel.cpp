/*
 * Turns a placement into at most one interstitial. Both entry points need a network connection and
 * then wait for a ping, whose reply reaches InternetResponce and decides between StaticAd and
 * IronSourceAd. The availability checks behind those two start loads, so a call that shows nothing
 * can still prepare the next one. AdsType persists, so enabling the object uses the placement set
 * last.
 */
#include "ads/callers/AdsCaller_Zel.h"

#include <exception>

#include "ads/admob/IntitializeAdmobAds_Zel.h"
#include "ads/config/AssignAdIds_Zel.h"
#include "ads/config/ExceptionReport.h"
#include "ads/connectivity/CheckInternetConnectivity_Zel.h"
#include "ads/ironsource/InitializeIronSource_Zel.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Network.h"
#include "engine/platform/RemoteConfig.h"

void AdsCaller_Zel::on_enable() {
  try {
    const AssignAdIds_Zel* ads = AssignAdIds_Zel::instance;
    if (isSplash || (ads && ads->wantToSkipFirstAd) || !game().network().has_connection()) return;
    check_connection();
  } catch (const std::exception& e) {
    report_exception(game(), e.what(), "function not set");
  }
}

void AdsCaller_Zel::check_connection() {
  CheckInternetConnectivity_Zel* checker = CheckInternetConnectivity_Zel::_instance;
  if (!checker) {
    game().log().warning("AdsCaller_Zel: no CheckInternetConnectivity_Zel in the game; no ad");
    return;
  }
  // The reply comes through a callback that may outlast this component, hence the Ref instead of a
  // raw this.
  engine::Ref<AdsCaller_Zel> self(this);
  checker->CheckInternetConnection([self](bool resp, std::shared_ptr<engine::Ping> p) {
    if (AdsCaller_Zel* c = self.get())
      c->game().guard(c, "InternetResponce", [&] { c->InternetResponce(resp, p); });
  });
}

void AdsCaller_Zel::CallingAdsThroughAssignIds(Adspref adspref, bool /*tempOneToOne*/) {
  AdsType = adspref;
  if (game().network().has_connection()) check_connection();
}

void AdsCaller_Zel::CallingAdsThroughAssignIdsByValue(int32_t adspref) {
  // Checked before the cast: -1 and 6 both become 0, Menu. Ingame is the upper bound, so a
  // placement numbered above it needs this test changed.
  if (adspref < 0 || adspref > static_cast<int32_t>(Adspref::Ingame)) adspref = 0;
  CallingAdsThroughAssignIds(static_cast<Adspref>(adspref), false);
}

void AdsCaller_Zel::InternetResponce(bool resp, std::shared_ptr<engine::Ping> p) {
  const AssignAdIds_Zel* ads = AssignAdIds_Zel::instance;
  // A family app is held to StaticAd unless the remote "showAds" flag is true; a missing flag
  // reads as false, and a missing ad manager does not block.
  const bool family_blocked =
      ads && ads->IsForFamily && !game().remote_config().get_bool("showAds", false);
  // The null test on p has to stand before p->time(). A reply of exactly kMaxReplyMs still counts
  // as fast.
  if (!resp || family_blocked || AdsType == Adspref::JustStatic || !p ||
      p->time() > CheckInternetConnectivity_Zel::kMaxReplyMs)
    StaticAd();
  else
    IronSourceAd();
}

void show_interstitial_ironsource_first() {
  InitializeIronSource_Zel* iron = InitializeIronSource_Zel::instance;
  if (iron && iron->HasIronSourceInter())
    iron->ShowIronInter();
  else
    show_admob_interstitial();
}

void show_admob_interstitial() {
  IntitializeAdmobAds_Zel* admob = IntitializeAdmobAds_Zel::_instance;
  if (admob && admob->HasAdmobInterstialAvaible()) admob->ShowAdmobInterstialAd();
}

void AdsCaller_Zel::IronSourceAd() {
  try {
    show_interstitial_ironsource_first();
  } catch (const std::exception& e) {
    report_exception(game(), e.what(), "function not set");
  }
}

void AdsCaller_Zel::StaticAd() {
  show_admob_interstitial();
}

void AdsCaller_Zel::register_type(engine::TypeRegistry& types) {
  types.add<AdsCaller_Zel>("AdsCaller_Zel")
      .field("AdsType", &AdsCaller_Zel::AdsType)
      .field("isSplash", &AdsCaller_Zel::isSplash)
      .op("CallingAdsThroughAssignIds", &AdsCaller_Zel::CallingAdsThroughAssignIdsByValue)
      .op("IronSourceAd", &AdsCaller_Zel::IronSourceAd)
      .op("StaticAd", &AdsCaller_Zel::StaticAd);
}
