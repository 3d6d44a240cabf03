/*
 * Finds a rewarded video to show, or tells the asker that there is none. ask_for_video registers
 * the asker and leads, at once or by way of the popup, to CallRewardedAd. That starts a ping, and
 * InternetResponce passes the reply to CallRewardedAdPerLovin, which tries ironSource and then
 * AdMob, or to AdmobAd, which tries AdMob alone. The asker must be registered before these run,
 * since fail() delivers to whoever is registered.
 */
#include "ads/rewarded/WatchRewardedVideoAd_Zel.h"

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
#include "engine/ui/Toasts.h"

void WatchRewardedVideoAd_Zel::start() {
  // Assigned without a test, so the component started last serves.
  instance = this;
}

template <class F>
void WatchRewardedVideoAd_Zel::guarded(F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    report_exception(game(), e.what(), "function not set");
  }
}

void WatchRewardedVideoAd_Zel::fail(const char* toast) {
  RewardedCallback::deliver("RewardedVideoFailed");
  game().require<engine::Toasts>().show(toast, true);
}

void WatchRewardedVideoAd_Zel::CallRewardedAd() {
  guarded([&] {
    const AssignAdIds_Zel* ads = AssignAdIds_Zel::instance;
    // TestingInEditor skips the ping; CallRewardedAdPerLovin still tests for a network itself.
    if (ads && ads->TestingInEditor) {
      CallRewardedAdPerLovin();
    } else if (game().network().has_connection()) {
      CheckInternetConnectivity_Zel* checker = CheckInternetConnectivity_Zel::_instance;
      if (!checker) throw std::runtime_error("no CheckInternetConnectivity_Zel in the game");
      engine::Ref<WatchRewardedVideoAd_Zel> self(this);
      checker->CheckInternetConnection([self](bool resp, std::shared_ptr<engine::Ping> p) {
        if (WatchRewardedVideoAd_Zel* w = self.get())
          w->game().guard(w, "InternetResponce", [&] { w->InternetResponce(resp, p); });
      });
    } else {
      fail(kNoInternet);
    }
  });
}

void WatchRewardedVideoAd_Zel::InternetResponce(bool resp, std::shared_ptr<engine::Ping> p) {
  const AssignAdIds_Zel* ads = AssignAdIds_Zel::instance;
  const bool allowed =
      !(ads && ads->IsForFamily) || game().remote_config().get_bool("showAds", false);
  // p may be null, so it is tested before its time is read. A reply of exactly kMaxReplyMs still
  // counts as fast. When one condition fails, even the ping itself, AdMob gets its chance before
  // the asker hears of a failure.
  if (resp && allowed && p && p->time() <= CheckInternetConnectivity_Zel::kMaxReplyMs)
    CallRewardedAdPerLovin();
  else
    AdmobAd();
}

void WatchRewardedVideoAd_Zel::CallRewardedAdPerLovin() {
  guarded([&] {
    InitializeIronSource_Zel* iron = InitializeIronSource_Zel::instance;
    IntitializeAdmobAds_Zel* admob = IntitializeAdmobAds_Zel::_instance;
    // Tested again because the connection can drop while the ping runs, and because scene data can
    // call this op directly.
    if (!game().network().has_connection())
      fail(kNoInternet);
    else if (iron && iron->HasIronSourceRewarded())
      iron->ShowIronRewarded();
    else if (admob && admob->HasRewardedAvaiable())
      admob->ShowRewardedAd();
    else
      fail(kNoVideo);
  });
}

void WatchRewardedVideoAd_Zel::AdmobAd() {
  IntitializeAdmobAds_Zel* admob = IntitializeAdmobAds_Zel::_instance;
  if (admob && admob->HasRewardedAvaiable())
    admob->ShowRewardedAd();
  else
    fail(kNoVideo);
}

void WatchRewardedVideoAd_Zel::CallToRewardedAd() {
  CallRewardedAdPerLovin();
}

void WatchRewardedVideoAd_Zel::ask_for_video(engine::Object& asker, bool show_popup,
                                             const engine::Ref<engine::Object>& popup) {
  // Must come first: without a network CallRewardedAd fails at once, and fail() needs the asker.
  // The popup path needs it too, as the watch button asks later without naming an asker.
  RewardedCallback::set(asker);
  if (show_popup) {
    popup->set_active(true);
    return;
  }
  // The rewarded callers run this inside their own try blocks, which report the exception.
  if (!instance) throw std::runtime_error("no WatchRewardedVideoAd_Zel in the game");
  instance->CallRewardedAd();
}

void WatchRewardedVideoAd_Zel::register_type(engine::TypeRegistry& types) {
  types.add<WatchRewardedVideoAd_Zel>("WatchRewardedVideoAd_Zel")
      .op("CallRewardedAd", &WatchRewardedVideoAd_Zel::CallRewardedAd)
      .op("CallRewardedAdPerLovin", &WatchRewardedVideoAd_Zel::CallRewardedAdPerLovin)
      .op("AdmobAd", &WatchRewardedVideoAd_Zel::AdmobAd)
      .op("CallToRewardedAd", &WatchRewardedVideoAd_Zel::CallToRewardedAd);
}
