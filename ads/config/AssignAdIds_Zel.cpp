/*
 * Applies the stored banner settings when the manager is created, passes banner requests on to
 * whichever adapter is plugged in, and brings newer remote settings into the store. Control starts
 * in awake, which fills the fields from the store and, outside low-end mode, sends the retention
 * event and starts the delayed update. That update writes to the store only, so its values reach
 * the fields at the next creation. The banner operations run inside guarded and mostly choose the
 * adapter call from two facts: whether banners are switched on and whether a banner is held.
 */
#include "ads/config/AssignAdIds_Zel.h"

#include <exception>
#include <string>

#include "ads/config/BannerAds.h"
#include "ads/config/ExceptionReport.h"
#include "common/Keys.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/platform/SettingsStore.h"
#include "engine/time/Waits.h"

void AssignAdIds_Zel::awake() {
  try {
    // Set before anything that can throw, so callers find the manager even when a later step of
    // awake fails.
    instance = this;
    game().device().set_keep_screen_awake(true);
    object().mark_survives();
    read_stored_banner_settings();
    // The flag is only ever cleared here: 2101 MB clears it, while 2100 MB leaves the scene's
    // value as it was.
    if (game().device().info().memory_mb >= kLowEndMemoryLimitMb) SetLowEndDevices = false;
    // Low-end mode skips both the retention event and the remote update, so the stored settings
    // then change only if something else calls UpdateAdIds.
    if (!SetLowEndDevices) {
      SendRetentionAnalytics();
      start_routine(CallForUpdateAdIds(), "AssignAdIds_Zel.CallForUpdateAdIds");
    }
    // Replaces whatever link the scene gave in rates_us. If an earlier step threw, this line is
    // not reached and the scene's link stays.
    rates_us = std::string(kStoreDetailsLink) + game().device().info().package_id;
  } catch (const std::exception& e) {
    report_exception(game(), e.what(), "function not set");
  }
}

// Each read passes the field's present value as the default, so on a first start with an empty
// store the scene's values remain.
void AssignAdIds_Zel::read_stored_banner_settings() {
  engine::SettingsStore& store = game().settings();
  admobBanner = store.get_string(settings_keys::kAdmobBanner, admobBanner);
  // A stored value that names no member (a remote typo) leaves the scene's value in place:
  // casting it would make a banner kind the adapter cannot build.
  const int32_t show = store.get_int(settings_keys::kShowBanner, static_cast<int32_t>(showBanner));
  if (is_show_banner(show))
    showBanner = static_cast<ShowBannerEnum>(show);
  else
    game().log().warning("AssignAdIds_Zel: stored show_banner " + std::to_string(show) +
                         " is not 0 or 1; keeping " + std::to_string(static_cast<int>(showBanner)));
  // Judged apart from the switch above, so a bad kind does not throw away a good show value, nor
  // the other way round.
  const int32_t kind = store.get_int(settings_keys::kBannerType, static_cast<int32_t>(bannerType));
  if (is_banner_type(kind))
    bannerType = static_cast<BannerType>(kind);
  else
    game().log().warning("AssignAdIds_Zel: stored banner_type " + std::to_string(kind) +
                         " is not 1, 2 or 3; keeping " +
                         std::to_string(static_cast<int>(bannerType)));
}

// True implies that banner_ads_ is not null, so callers may use the pointer without a test of
// their own. False covers two cases, no adapter and an adapter without a banner, which is why the
// request paths test the pointer again.
bool AssignAdIds_Zel::holds_banner() const {
  return banner_ads_ && banner_ads_->has_banner();
}

// Catches std::exception and what derives from it; any other thrown type passes through to the
// caller. Whatever `fn` changed before the throw stays changed.
template <class F>
void AssignAdIds_Zel::guarded(const char* operation, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    report_exception(game(), e.what(), std::string("AssignAdIds_Zel : ") + operation + "()");
  }
}

void AssignAdIds_Zel::ShowBanner() {
  guarded("ShowBanner", [&] {
    // Recorded before any adapter is looked at, so a banner still loading now, or an adapter
    // plugged in later, finds the right wish when its banner arrives.
    banner_wanted_ = true;
    if (!holds_banner()) {
      if (banners_on() && banner_ads_) banner_ads_->RequestBanner();
    } else if (banners_on()) {
      banner_ads_->ShowBanner();
    } else {
      // With the switch off a held banner is removed even though the caller asked to show it.
      banner_ads_->DestoryBanner();
    }
  });
}

void AssignAdIds_Zel::HideBanner() {
  guarded("HideBanner", [&] {
    banner_wanted_ = false;
    // With nothing loaded the recorded wish is the whole effect; the adapter reads it when a late
    // banner arrives.
    if (!holds_banner()) return;
    if (banners_on())
      banner_ads_->HideBanner();
    else
      banner_ads_->DestoryBanner();
  });
}

// Leaves banner_wanted_ alone, unlike ShowBanner: after a HideBanner, a banner requested here
// still counts as unwanted when it arrives. A banner already held is shown instead of being loaded
// a second time.
void AssignAdIds_Zel::RequestBanner() {
  guarded("RequestBanner", [&] {
    if (!banners_on() || !banner_ads_) return;
    if (holds_banner())
      banner_ads_->ShowBanner();
    else
      banner_ads_->RequestBanner();
  });
}

// Goes straight to the adapter: neither the showBanner switch nor a banner already held is
// considered, and the wish is not changed.
void AssignAdIds_Zel::ShowMyBanner() {
  guarded("ShowMyBanner", [&] {
    if (banner_ads_) banner_ads_->RequestBanner();
  });
}

void AssignAdIds_Zel::DestoryBanner() {
  guarded("DestoryBanner", [&] {
    if (holds_banner()) banner_ads_->DestoryBanner();
  });
}

// Follows a chain from adCaller to its AdsCaller_Zel component to the operation of that name. A
// missing link ends the call quietly, with no report. Renaming that component or operation would
// therefore stop interstitials without an error.
void AssignAdIds_Zel::CallInterstitialAd(Adspref adspref, bool /*oneToOne*/) {
  guarded("CallInterstitialAd", [&] {
    // The caller's type is found by name: the ad manager's data comes before the callers.
    engine::Object* target = adCaller.get();
    if (!target) return;
    engine::Component* caller = target->get_component("AdsCaller_Zel");
    if (!caller) return;
    const engine::OpInfo* op = caller->type().find_op("CallingAdsThroughAssignIds");
    if (!op) return;
    // An operation declared with an int argument receives the placement's number; one of any other
    // kind receives an empty value.
    const engine::Value arg = op->arg == engine::ArgKind::Int
                                  ? engine::Value(static_cast<int32_t>(adspref))
                                  : engine::Value();
    op->call(*caller, arg);
  });
}

// Not wrapped in guarded, so a failure reaches the caller; during creation that is the catch in
// awake.
void AssignAdIds_Zel::SendAnalytics(const std::string& eventName, const std::string& callingFrom,
                                    const std::string& anyValue) {
  game().analytics().log_event(eventName, {{callingFrom, anyValue}}, game().clock().real_time());
}

void AssignAdIds_Zel::SendRetentionAnalytics() {
  engine::SettingsStore& store = game().settings();
  // Taken once, so the date stored on a first start and the date compared below come from the same
  // moment.
  const auto now = game().wall_clock().now();
  if (!store.has_key(settings_keys::kStartDate))
    store.set_string(settings_keys::kStartDate, engine::encode_local_date_text(now));
  // A stored text that is no date (a hand-edited store) counts as a first start today rather
  // than failing creation.
  const auto stored = engine::decode_date_text(store.get_string(settings_keys::kStartDate, ""));
  if (!stored)
    game().log().warning("AssignAdIds_Zel: stored StartDate is not a date; counting from now");
  // Without a readable date both ends are the same moment and the count is 0.
  oldDate = stored.value_or(now);
  currentDate = now;
  SendAnalytics("Self Retention", "AssignAdIds",
                std::to_string(engine::days_between(oldDate, currentDate)));
}

void AssignAdIds_Zel::UpdateAdIds() {
  engine::SettingsStore& store = game().settings();
  const engine::RemoteConfig& remote = game().remote_config();
  const int remote_counter = remote.get_int(settings_keys::kUpdateCounter, 0);
  // The counter acts as the configuration's version: remote 4 against stored 3 copies, 4 against 4
  // does nothing. A remote side without a counter reads as 0 and never passes.
  if (remote_counter <= store.get_int(settings_keys::kUpdateCounter, 0)) return;
  store.set_int(settings_keys::kUpdateCounter, remote_counter);
  // A key the remote side lacks is filled from the current field. Values are copied unchecked
  // here, since read_stored_banner_settings tests the ranges when it reads them back.
  store.set_int(settings_keys::kShowBanner,
                remote.get_int(settings_keys::kShowBanner, static_cast<int>(showBanner)));
  store.set_int(settings_keys::kBannerType,
                remote.get_int(settings_keys::kBannerType, static_cast<int>(bannerType)));
  store.set_string(settings_keys::kAdmobBanner,
                   remote.get_string(settings_keys::kAdmobBanner, admobBanner));
}

// The wait also lets awake finish first, so the current session keeps the values it has already
// read.
engine::Routine<> AssignAdIds_Zel::CallForUpdateAdIds() {
  co_await engine::wait_realtime(3);
  UpdateAdIds();
}

// The enums are registered ahead of the fields that use them. The strings are the names by which
// scene data and bindings find members, so changing one breaks whatever refers to it.
void AssignAdIds_Zel::register_type(engine::TypeRegistry& types) {
  register_ad_enums(types);
  types.add<AssignAdIds_Zel>("AssignAdIds_Zel")
      .field("TestingInEditor", &AssignAdIds_Zel::TestingInEditor)
      .field("IsForFamily", &AssignAdIds_Zel::IsForFamily)
      .field("AdmobTestIds", &AssignAdIds_Zel::AdmobTestIds)
      .field("SetLowEndDevices", &AssignAdIds_Zel::SetLowEndDevices)
      .field("adCaller", &AssignAdIds_Zel::adCaller)
      .field("admobBanner", &AssignAdIds_Zel::admobBanner)
      .field("admobInterstial", &AssignAdIds_Zel::admobInterstial)
      .field("admobRewarded", &AssignAdIds_Zel::admobRewarded)
      .field("BannerIds", &AssignAdIds_Zel::BannerIds)
      .field("InterIDs", &AssignAdIds_Zel::InterIDs)
      .field("RewardedIDs", &AssignAdIds_Zel::RewardedIDs)
      .field("adsPosition", &AssignAdIds_Zel::adsPosition)
      .field("bannerType", &AssignAdIds_Zel::bannerType)
      .field("showBanner", &AssignAdIds_Zel::showBanner)
      .field("wantToSkipFirstAd", &AssignAdIds_Zel::wantToSkipFirstAd)
      .field("ironSourceID", &AssignAdIds_Zel::ironSourceID)
      .field("moreGames", &AssignAdIds_Zel::moreGames)
      .field("ratesusAndroid", &AssignAdIds_Zel::ratesusAndroid)
      .field("rates_us", &AssignAdIds_Zel::rates_us)
      .field("privacypolicy", &AssignAdIds_Zel::privacypolicy)
      .field("gifAdsDropboxLink", &AssignAdIds_Zel::gifAdsDropboxLink)
      .field("textToShare", &AssignAdIds_Zel::textToShare)
      .op("ShowBanner", &AssignAdIds_Zel::ShowBanner)
      .op("HideBanner", &AssignAdIds_Zel::HideBanner)
      .op("RequestBanner", &AssignAdIds_Zel::RequestBanner)
      .op("ShowMyBanner", &AssignAdIds_Zel::ShowMyBanner)
      .op("DestoryBanner", &AssignAdIds_Zel::DestoryBanner)
      .op("SendRetentionAnalytics", &AssignAdIds_Zel::SendRetentionAnalytics)
      .op("UpdateAdIds", &AssignAdIds_Zel::UpdateAdIds);
}
