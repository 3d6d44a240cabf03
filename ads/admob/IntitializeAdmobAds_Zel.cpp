/*
 * Starts AdMob and then keeps its ads loaded from SDK events. CallAds starts the SDK; its
 * completion sets IsInitialized, starts the banner poll and requests the interstitial and the
 * rewarded video. The ad objects are static, so they do not belong to one component, and the
 * registered instance drops them when it goes away. The unit id of a request comes from an index
 * kept in the settings: a failed load moves it forward, and a later event of that format puts it
 * back to 0.
 */
#include "ads/admob/IntitializeAdmobAds_Zel.h"

#include <exception>
#include <map>

#include "ads/config/AdsInitilizer.h"
#include "ads/config/AssignAdIds_Zel.h"
#include "ads/config/ExceptionReport.h"
#include "ads/config/RewardedCallback.h"
#include "ads/ironsource/InitializeIronSource_Zel.h"
#include "common/Keys.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/SettingsStore.h"
#include "engine/sdk/AdMob.h"
#include "engine/sdk/AdNetworks.h"
#include "engine/time/Waits.h"

std::shared_ptr<engine::AdMobBannerView> IntitializeAdmobAds_Zel::bannerView;
std::shared_ptr<engine::AdMobInterstitial> IntitializeAdmobAds_Zel::interstitial;
std::shared_ptr<engine::AdMobRewardedAd> IntitializeAdmobAds_Zel::rewardBasedVideo;

namespace {

// Throws instead of returning null. The request methods reach it inside guarded or a try block, so
// without an ad manager the request ends as a report.
AssignAdIds_Zel& manager() {
  if (!AssignAdIds_Zel::instance) throw std::runtime_error("no AssignAdIds_Zel in the game");
  return *AssignAdIds_Zel::instance;
}

// The stored index chooses from the list: with three ids, 1 gives the second, while 3, a negative
// value or an empty list gives the fallback, so a shortened list is not read past its end.
std::string pick(engine::Game& game, const char* key, const std::vector<std::string>& list,
                 const std::string& fallback) {
  const int32_t i = game.settings().get_int(key, 0);
  return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)]
                                                             : fallback;
}

// Moves to the next unit id of `list` when there is one; true when it did.
bool next_unit(engine::Game& game, const char* key, const std::vector<std::string>& list) {
  // With three ids a stored 0 becomes 1 and 1 becomes 2. At 2 the test 3 >= 3 refuses and the
  // index stays, so later requests reuse the last id until an event resets it.
  const int32_t i = game.settings().get_int(key, 0);
  if (static_cast<std::size_t>(i) + 1 >= list.size()) return false;
  game.settings().set_int(key, i + 1);
  return true;
}

}  // namespace

// Covers a component deleted without on_destroy having run. The identity test makes this a no-op
// after on_destroy and stops an older instance from clearing the registration and ads of a newer
// one.
IntitializeAdmobAds_Zel::~IntitializeAdmobAds_Zel() {
  if (_instance.is(this)) {
    _instance = nullptr;
    forget_ads();
  }
}

void IntitializeAdmobAds_Zel::forget_ads() {
  bannerView.reset();
  interstitial.reset();
  rewardBasedVideo.reset();
}

void IntitializeAdmobAds_Zel::awake() {
  _instance = this;
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance) ads->set_banner_ads(this);
}

void IntitializeAdmobAds_Zel::start() {
  // Overrides a value that scene data may give this registered field. Until initialised() sets it,
  // RequestBanner returns at once and both availability queries answer false.
  IsInitialized = false;
  // The ad manager may wake after the adapter when both come with one scene.
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance; ads && !ads->banner_ads())
    ads->set_banner_ads(this);
}

void IntitializeAdmobAds_Zel::on_destroy() {
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance; ads && ads->banner_ads() == this)
    ads->set_banner_ads(nullptr);
  if (_instance.is(this)) {
    _instance = nullptr;
    forget_ads();
  }
}

engine::AdMob* IntitializeAdmobAds_Zel::sdk() const {
  engine::AdNetworks* n = engine::AdNetworks::of(game());
  return n ? &n->admob() : nullptr;
}

template <class F>
void IntitializeAdmobAds_Zel::guarded(F&& fn) {
  // fn runs before this returns, so callers may capture locals by reference. When guarded calls
  // nest, the innermost one reports the exception and the outer ones see a normal return.
  try {
    fn();
  } catch (const std::exception& e) {
    report_exception(game(), e.what(), "function not set");
  }
}

template <class... A>
std::function<void(A...)> IntitializeAdmobAds_Zel::handler(
    void (IntitializeAdmobAds_Zel::*member)(A...)) {
  // The callback is stored in an ad object that can outlast this component, so it holds a Ref and
  // tests it at each event. A... is deduced from the member, so one wrapper serves handlers taking
  // nothing, an AdError or an AdReward.
  engine::Ref<IntitializeAdmobAds_Zel> self(this);
  return [self, member](A... args) {
    if (IntitializeAdmobAds_Zel* a = self.get())
      a->game().guard(a, "AdMob event", [&] { (a->*member)(args...); });
  };
}

std::map<std::string, std::string> IntitializeAdmobAds_Zel::request_extras() {
  // The sense is inverted: PersonlizedAds false, its starting value, sends "1". It is read for
  // every request, so a changed choice applies from the next load, not to an ad already loaded.
  return {{"npa", AdsInitilizer::PersonlizedAds ? "0" : "1"}};
}

void IntitializeAdmobAds_Zel::RequestForFamily() {
  if (engine::AdMob* s = sdk())
    // A children's app says so twice: the under-age tag for consent rules and the child-directed
    // treatment, which keeps every request to child-safe ads.
    s->set_request_configuration({.tag_for_under_age_of_consent = manager().IsForFamily,
                                  .tag_for_child_directed_treatment = manager().IsForFamily});
}

std::string IntitializeAdmobAds_Zel::GetBannerID() {
  const AssignAdIds_Zel& m = manager();
  if (m.AdmobTestIds) return engine::AdMob::kTestBannerId;
  return pick(game(), settings_keys::kBannerID, m.BannerIds, m.admobBanner);
}

std::string IntitializeAdmobAds_Zel::GetInterstialID() {
  const AssignAdIds_Zel& m = manager();
  if (m.AdmobTestIds) return engine::AdMob::kTestInterstitialId;
  return pick(game(), settings_keys::kInterstitialID, m.InterIDs, m.admobInterstial);
}

std::string IntitializeAdmobAds_Zel::GetRewardedID() {
  const AssignAdIds_Zel& m = manager();
  if (m.AdmobTestIds) return engine::AdMob::kTestRewardedId;
  return pick(game(), settings_keys::kRewardedAdID, m.RewardedIDs, m.admobRewarded);
}

// ---- initialisation ----------------------------------------------------------------------------

void IntitializeAdmobAds_Zel::CallAds() {
  guarded([&] {
    engine::AdMob* s = sdk();
    if (!s) return;
    engine::Ref<IntitializeAdmobAds_Zel> self(this);
    s->initialize([self] {
      if (IntitializeAdmobAds_Zel* a = self.get()) a->initialised();
    });
  });
}

void IntitializeAdmobAds_Zel::initialised() {
  guarded([&] {
    // Both walks restart from the first id, and this has to precede the requests below, which read
    // the indexes. The rewarded index keeps its value until a reward is earned.
    game().settings().set_int(settings_keys::kInterstitialID, 0);
    game().settings().set_int(settings_keys::kBannerID, 0);
    // Set before CallBanner starts, because RequestBanner does nothing while it is false.
    IsInitialized = true;
    start_routine(CallBanner(), "IntitializeAdmobAds_Zel.CallBanner");
    RequestAdmobInterstitial();
    CallRewardBasedVideo();
  });
}

engine::Routine<> IntitializeAdmobAds_Zel::CallBanner() {
  // Polls once a second until a view exists, whoever created it. A request that fails before
  // creating a view leaves the pointer empty and is tried again a second later.
  while (!bannerView) {
    co_await engine::wait_realtime(1);
    // bannerView is tested again after the wait: a banner may have been requested during that
    // second, and another request would destroy it and start the load over.
    if (AssignAdIds_Zel::instance &&
        AssignAdIds_Zel::instance->showBanner == ShowBannerEnum::showBanner && !bannerView)
      RequestBanner();
  }
}

// ---- banner ------------------------------------------------------------------------------------

void IntitializeAdmobAds_Zel::RequestBanner() {
  if (!IsInitialized) return;
  try {
    engine::AdMob* s = sdk();
    if (!s) return;
    // This call and the next need the ad manager and come before the old view is destroyed, so a
    // throw here leaves the current banner in place.
    RequestForFamily();
    const std::string unit = GetBannerID();
    if (bannerView) bannerView->destroy();
    if (InitializeIronSource_Zel* iron = InitializeIronSource_Zel::instance) iron->HideBanner();
    engine::AdSize size;
    switch (manager().bannerType) {
      case BannerType::Simple_Banner:
        size = engine::AdSize::banner();
        break;
      case BannerType::Adaptive_Banner:
        size = engine::AdSize::anchored_adaptive_full_width();
        break;
      default:
        size = engine::AdSize::smart_banner();
        break;
    }
    // The position crosses as a bare integer, so the two enumerations must number their anchors
    // alike.
    bannerView = s->create_banner_view(
        unit, size, static_cast<engine::AdMobPosition>(static_cast<int>(manager().adsPosition)));
    bannerView->on_ad_loaded = handler(&IntitializeAdmobAds_Zel::HandleOnAdLoaded);
    bannerView->on_ad_failed_to_load = handler(&IntitializeAdmobAds_Zel::HandleOnAdFailedToLoad);
    bannerView->on_ad_opened = handler(&IntitializeAdmobAds_Zel::HandleOnAdOpened);
    bannerView->on_ad_closed = handler(&IntitializeAdmobAds_Zel::HandleOnAdClosed);
    // Requested by the start-up routine while a scene without a banner is open: it loads hidden.
    if (!manager().banner_wanted()) bannerView->hide();
    bannerView->load_ad({request_extras()});
  } catch (const std::exception& e) {
    game().log().info(std::string("Exception in requestion banner with msseage ") + e.what());
    report_exception(game(), e.what(), "function not set");
  }
}

void IntitializeAdmobAds_Zel::ShowBanner() {
  if (bannerView) bannerView->show();
}

void IntitializeAdmobAds_Zel::HideBanner() {
  if (bannerView) bannerView->hide();
}

// has_banner() stays true after this, so the CallBanner poll does not bring a banner back;
// RequestBanner does.
void IntitializeAdmobAds_Zel::DestoryBanner() {
  // The destroyed view stays held until the next request replaces it.
  guarded([&] {
    if (bannerView) bannerView->destroy();
  });
}

void IntitializeAdmobAds_Zel::HandleOnAdLoaded() {
  game().log().info("HandleAdLoaded event received");
}

void IntitializeAdmobAds_Zel::HandleOnAdFailedToLoad(const engine::AdError& error) {
  game().log().info("HandleFailedToReceiveAd event received with message: " + error.message);
  // With two ids, the first failure stores 1 and requests again; the second finds no further id
  // and turns to ironSource. The step is saved first because RequestBanner reads the stored index.
  if (next_unit(game(), settings_keys::kBannerID, manager().BannerIds))
    RequestBanner();
  else if (InitializeIronSource_Zel* iron = InitializeIronSource_Zel::instance)
    iron->CallBannerAdIS();
}

void IntitializeAdmobAds_Zel::HandleOnAdOpened() {
  game().log().info("HandleAdOpened event received");
  // A successful load leaves the index where the walk stopped; opening the ad sends the next
  // request back to the first id.
  game().settings().set_int(settings_keys::kBannerID, 0);
}

void IntitializeAdmobAds_Zel::HandleOnAdClosed() {
  game().log().info("HandleAdClosed event received");
}

// ---- interstitial ------------------------------------------------------------------------------

void IntitializeAdmobAds_Zel::RequestAdmobInterstitial() {
  guarded([&] {
    engine::AdMob* s = sdk();
    if (!s) return;
    RequestForFamily();
    const std::string unit = GetInterstialID();
    if (interstitial) interstitial->destroy();
    interstitial = s->create_interstitial(unit);
    interstitial->on_ad_loaded = handler(&IntitializeAdmobAds_Zel::HandleOnAdLoadedIntersital);
    interstitial->on_ad_failed_to_load =
        handler(&IntitializeAdmobAds_Zel::HandleOnAdFailedToLoadIntersital);
    interstitial->on_ad_opened = handler(&IntitializeAdmobAds_Zel::HandleOnAdOpenedIntersital);
    interstitial->on_ad_closed = handler(&IntitializeAdmobAds_Zel::HandleOnAdClosedIntersital);
    interstitial->load_ad({request_extras()});
  });
}

// A query with a side effect: when nothing is loaded it starts a request, so a later placement may
// find an ad. A call made while a load is pending replaces that load, so ask when an ad is wanted,
// not in a loop.
bool IntitializeAdmobAds_Zel::HasAdmobInterstialAvaible() {
  if (!IsInitialized) return false;
  if (interstitial && interstitial->is_loaded()) return true;
  RequestAdmobInterstitial();
  return false;
}

void IntitializeAdmobAds_Zel::ShowAdmobInterstialAd() {
  if (interstitial) interstitial->show();
}

void IntitializeAdmobAds_Zel::HandleOnAdLoadedIntersital() {
  game().log().info("HandleAdLoaded event received");
}

void IntitializeAdmobAds_Zel::HandleOnAdFailedToLoadIntersital(const engine::AdError& error) {
  game().log().info("HandleFailedToReceiveAd event received with message: " + error.message);
  if (next_unit(game(), settings_keys::kInterstitialID, manager().InterIDs))
    RequestAdmobInterstitial();
}

void IntitializeAdmobAds_Zel::HandleOnAdOpenedIntersital() {
  game().log().info("HandleAdOpened event received");
}

void IntitializeAdmobAds_Zel::HandleOnAdClosedIntersital() {
  // Reset before the request, which reads the index at once; the other way round, the new load
  // would use the old unit.
  game().settings().set_int(settings_keys::kInterstitialID, 0);
  RequestAdmobInterstitial();
  game().log().info("HandleAdClosed event received");
}

// ---- rewarded ----------------------------------------------------------------------------------

void IntitializeAdmobAds_Zel::CallRewardBasedVideo() {
  guarded([&] {
    engine::AdMob* s = sdk();
    if (!s) return;
    RequestForFamily();
    const std::string unit = GetRewardedID();
    rewardBasedVideo = s->create_rewarded_ad(unit);
    rewardBasedVideo->on_ad_loaded =
        handler(&IntitializeAdmobAds_Zel::HandleRewardBasedVideoLoaded);
    rewardBasedVideo->on_ad_failed_to_load =
        handler(&IntitializeAdmobAds_Zel::HandleRewardBasedVideoFailedToLoad);
    rewardBasedVideo->on_ad_opened =
        handler(&IntitializeAdmobAds_Zel::HandleRewardBasedVideoOpened);
    rewardBasedVideo->on_ad_closed =
        handler(&IntitializeAdmobAds_Zel::HandleRewardBasedVideoClosed);
    rewardBasedVideo->on_user_earned_reward =
        handler(&IntitializeAdmobAds_Zel::HandleRewardBasedVideoRewarded);
    rewardBasedVideo->load_ad({request_extras()});
  });
}

void IntitializeAdmobAds_Zel::LoadRewardBasedVideo() {
  guarded([&] { CallRewardBasedVideo(); });
}

bool IntitializeAdmobAds_Zel::HasRewardedAvaiable() {
  // Low-end mode answers false without starting a load; a missing ad manager counts as not
  // low-end.
  if (!IsInitialized || (AssignAdIds_Zel::instance && AssignAdIds_Zel::instance->SetLowEndDevices))
    return false;
  if (rewardBasedVideo && rewardBasedVideo->is_loaded()) return true;
  CallRewardBasedVideo();
  return false;
}

void IntitializeAdmobAds_Zel::ShowRewardedAd() {
  if (rewardBasedVideo) rewardBasedVideo->show();
}

void IntitializeAdmobAds_Zel::HandleRewardBasedVideoLoaded() {
  game().log().info("HandleRewardBasedVideoLoaded event received");
}

void IntitializeAdmobAds_Zel::HandleRewardBasedVideoFailedToLoad(const engine::AdError& error) {
  guarded([&] {
    // A load that fails is never the answer to a tap (the dispatcher answers "no video" at
    // once), so it tells no asker anything: it would reach whoever asked last, even one whose
    // video is about to show.
    game().log().info("HandleRewardBasedVideoFailedToLoad event received with message: " +
                      error.message);
    if (next_unit(game(), settings_keys::kRewardedAdID, manager().RewardedIDs))
      LoadRewardBasedVideo();
  });
}

void IntitializeAdmobAds_Zel::HandleRewardBasedVideoOpened() {
  game().log().info("HandleRewardBasedVideoOpened event received");
}

void IntitializeAdmobAds_Zel::HandleRewardBasedVideoRewarded(const engine::AdReward& reward) {
  guarded([&] {
    // Delivered first, so an exception in the logging or the reload below cannot cost the player
    // the reward.
    RewardedCallback::deliver("VideoWatches");
    // std::to_string writes a floating-point amount with six decimals: 10 gives "10.000000",
    // stripping zeros stops at the point and leaves "10.", and the next step drops the point. 2.5
    // ends as "2.5".
    std::string amount = std::to_string(reward.amount);
    amount.erase(amount.find_last_not_of('0') + 1);
    if (!amount.empty() && amount.back() == '.') amount.pop_back();
    game().log().info("HandleRewardBasedVideoRewarded event received for " + amount + " " +
                      reward.type);
    if (rewardBasedVideo) rewardBasedVideo->destroy();
    game().settings().set_int(settings_keys::kRewardedAdID, 0);
    LoadRewardBasedVideo();
  });
}

void IntitializeAdmobAds_Zel::HandleRewardBasedVideoClosed() {
  // After an earned reward the asker has had its answer ("VideoWatches") and its registration
  // ended, so this close reports a failure only for a video closed before its reward.
  RewardedCallback::deliver("RewardedVideoFailed");
  game().log().info("HandleRewardBasedVideoClosed event received");
}

// These strings are looked up at run time: AdsInitilizer finds the component by this type name and
// starts it through "CallAds", so changing either string there or here stops AdMob from being
// started.
void IntitializeAdmobAds_Zel::register_type(engine::TypeRegistry& types) {
  types.add<IntitializeAdmobAds_Zel>("IntitializeAdmobAds_Zel")
      .field("IsInitialized", &IntitializeAdmobAds_Zel::IsInitialized)
      .op("CallAds", &IntitializeAdmobAds_Zel::CallAds)
      .op("RequestBanner", &IntitializeAdmobAds_Zel::RequestBanner)
      .op("ShowBanner", &IntitializeAdmobAds_Zel::ShowBanner)
      .op("HideBanner", &IntitializeAdmobAds_Zel::HideBanner)
      .op("DestoryBanner", &IntitializeAdmobAds_Zel::DestoryBanner)
      .op("ShowAdmobInterstialAd", &IntitializeAdmobAds_Zel::ShowAdmobInterstialAd)
      .op("RequestAdmobInterstitial", &IntitializeAdmobAds_Zel::RequestAdmobInterstitial)
      .op("ShowRewardedAd", &IntitializeAdmobAds_Zel::ShowRewardedAd)
      .op("CallRewardBasedVideo", &IntitializeAdmobAds_Zel::CallRewardBasedVideo)
      .op("LoadRewardBasedVideo", &IntitializeAdmobAds_Zel::LoadRewardBasedVideo);
}
