/*
 * Connects the game to the ironSource SDK in both directions: commands go out through sdk(), and
 * events come back through the handlers that on_enable registers. CallAds starts the network and
 * loads the first interstitial, and each close loads the next. For rewarded videos,
 * rewarded_this_show_ links the reward event to the close event, so that the asker held by
 * RewardedCallback hears either a success or a failure. Without an SDK the commands do nothing
 * beyond a log line, and the queries answer false.
 */
#include "ads/ironsource/InitializeIronSource_Zel.h"

#include <string>

#include "ads/config/AdsInitilizer.h"
#include "ads/config/AssignAdIds_Zel.h"
#include "ads/config/RewardedCallback.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/sdk/AdNetworks.h"
#include "engine/sdk/IronSource.h"

void InitializeIronSource_Zel::awake() {
  instance = this;
}

// Clears the whole event table at once, including the banner handlers, which hold no reference to
// this component and so would otherwise go on running.
void InitializeIronSource_Zel::on_destroy() {
  if (engine::IronSource* s = sdk()) s->events = {};
}

// Looked up on every call instead of being kept, so every caller has to handle null, the answer
// when the game has no ad networks.
engine::IronSource* InitializeIronSource_Zel::sdk() const {
  engine::AdNetworks* n = engine::AdNetworks::of(game());
  return n ? &n->ironsource() : nullptr;
}

void InitializeIronSource_Zel::log(const std::string& line) {
  game().log().info(kPrefix + line);
}

void InitializeIronSource_Zel::on_enable() {
  engine::IronSource* s = sdk();
  if (!s) return;
  // Each handler goes through a reference to this component, so an event that arrives after the
  // adapter is gone does nothing. Registering sets (never adds) a handler: enabling the adapter
  // again cannot make one reward arrive twice.
  engine::Ref<InitializeIronSource_Zel> self(this);
  // Wraps a member function as a handler with any argument list, so one helper serves events with
  // and without parameters. The reference is resolved when the event fires, not when it is
  // registered.
  auto on = [self](auto member) {
    return [self, member](auto&&... args) {
      if (InitializeIronSource_Zel* a = self.get())
        a->game().guard(a, "ironSource event", [&] { (a->*member)(args...); });
    };
  };
  engine::IronSourceEvents& e = s->events;
  e.rewarded_video_availability_changed =
      on(&InitializeIronSource_Zel::RewardedVideoAvailabilityChangedEvent);
  e.rewarded_video_opened = on(&InitializeIronSource_Zel::RewardedVideoAdOpenedEvent);
  e.rewarded_video_closed = on(&InitializeIronSource_Zel::RewardedVideoAdClosedEvent);
  e.rewarded_video_started = on(&InitializeIronSource_Zel::RewardedVideoAdStartedEvent);
  e.rewarded_video_ended = on(&InitializeIronSource_Zel::RewardedVideoAdEndedEvent);
  e.rewarded_video_rewarded = on(&InitializeIronSource_Zel::RewardedVideoAdRewardedEvent);
  e.rewarded_video_show_failed = on(&InitializeIronSource_Zel::RewardedVideoAdShowFailedEvent);
  e.rewarded_video_clicked = on(&InitializeIronSource_Zel::RewardedVideoAdClickedEvent);
  e.interstitial_ready = on(&InitializeIronSource_Zel::InterstitialAdReadyEvent);
  e.interstitial_load_failed = on(&InitializeIronSource_Zel::InterstitialAdLoadFailedEvent);
  e.interstitial_show_succeeded = on(&InitializeIronSource_Zel::InterstitialAdShowSucceededEvent);
  e.interstitial_show_failed = on(&InitializeIronSource_Zel::InterstitialAdShowFailedEvent);
  e.interstitial_clicked = on(&InitializeIronSource_Zel::InterstitialAdClickedEvent);
  e.interstitial_opened = on(&InitializeIronSource_Zel::InterstitialAdOpenedEvent);
  e.interstitial_closed = on(&InitializeIronSource_Zel::InterstitialAdClosedEvent);
  // A banner that arrives while the open scene wants none stays hidden; the other banner events
  // are registered and do nothing.
  e.banner_loaded = [sdk = s] {
    // The manager is looked up when the banner arrives, so the latest wish counts, even that of a
    // manager created after registration. With no manager the banner is left as it came.
    if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance; ads && !ads->banner_wanted())
      sdk->hide_banner();
  };
  e.banner_load_failed = [](const engine::IronSourceError&) {};
  e.banner_clicked = e.banner_screen_presented = e.banner_screen_dismissed =
      e.banner_left_application = [] {};
}

void InitializeIronSource_Zel::CallAds() {
  engine::IronSource* s = sdk();
  AssignAdIds_Zel* ads = AssignAdIds_Zel::instance;
  if (!s || !ads) return;
  // Consent is read from AdsInitilizer at this moment, so the player's choice has to be in place
  // before CallAds runs; a later change is not passed on from here.
  s->set_consent(AdsInitilizer::PersonlizedAds);
  // Told before init, as the network reads it when it starts.
  if (ads->IsForFamily) s->set_meta_data(engine::IronSource::kChildDirectedKey, "true");
  s->init(ads->ironSourceID);
  // Comes after init and starts the load chain that InterstitialAdClosedEvent keeps going.
  LoadIronInter();
}

void InitializeIronSource_Zel::LoadIronInter() {
  if (engine::IronSource* s = sdk()) s->load_interstitial();
}

// More than a query: a false answer also starts a load, so asking again later can succeed.
bool InitializeIronSource_Zel::HasIronSourceInter() {
  engine::IronSource* s = sdk();
  if (s && s->is_interstitial_ready()) return true;
  LoadIronInter();
  return false;
}

// Tests readiness itself, so it may be called without asking first. When nothing is ready it only
// logs; the reload belongs to HasIronSourceInter.
void InitializeIronSource_Zel::ShowIronInter() {
  engine::IronSource* s = sdk();
  if (s && s->is_interstitial_ready())
    s->show_interstitial();
  else
    log("IronSource.Agent.isInterstitialReady - False");
}

// Starts no load when the answer is false, unlike the interstitial query.
bool InitializeIronSource_Zel::HasIronSourceRewarded() {
  engine::IronSource* s = sdk();
  return s && s->is_rewarded_video_available();
}

void InitializeIronSource_Zel::ShowIronRewarded() {
  engine::IronSource* s = sdk();
  if (s && s->is_rewarded_video_available()) {
    // Cleared before showing, so a reward left over from a show that never reported its close
    // cannot silence the failure message of this one.
    rewarded_this_show_ = false;
    s->show_rewarded_video();
  } else {
    log("IronSource.Agent.isRewardedVideoAvailable - False");
  }
}

// Only Top and Bottom have a counterpart here; with any other adsPosition no banner is loaded.
void InitializeIronSource_Zel::CallBannerAdIS() {
  engine::IronSource* s = sdk();
  AssignAdIds_Zel* ads = AssignAdIds_Zel::instance;
  if (!s || !ads) return;
  if (ads->adsPosition == AdPosition::Top)
    s->load_banner(engine::IronSourceBannerPosition::Top);
  else if (ads->adsPosition == AdPosition::Bottom)
    s->load_banner(engine::IronSourceBannerPosition::Bottom);
}

// This and the two calls below act on the SDK directly and leave the manager's banner_wanted_ as
// it is, so they do not affect how a banner arriving later is treated.
void InitializeIronSource_Zel::HideBanner() {
  if (engine::IronSource* s = sdk()) s->hide_banner();
}

void InitializeIronSource_Zel::ShowBanner() {
  if (engine::IronSource* s = sdk()) s->display_banner();
}

void InitializeIronSource_Zel::DestroyBanner() {
  if (engine::IronSource* s = sdk()) s->destroy_banner();
}

// ---- events ------------------------------------------------------------------------------------

void InitializeIronSource_Zel::RewardedVideoAvailabilityChangedEvent(bool available) {
  // Logged only: availability is not kept here, because HasIronSourceRewarded and ShowIronRewarded
  // ask the SDK each time.
  log(std::string("I got RewardedVideoAvailabilityChangedEvent, value = ") +
      (available ? "True" : "False"));
}

void InitializeIronSource_Zel::RewardedVideoAdOpenedEvent() {
  log("I got RewardedVideoAdOpenedEvent");
}

void InitializeIronSource_Zel::RewardedVideoAdClosedEvent() {
  // A video closed before its reward must still answer the child's tap: the asker hears that
  // no reward came. After a reward the asker has had its answer and hears nothing more.
  if (!rewarded_this_show_) RewardedCallback::deliver("RewardedVideoFailed");
  // The flag describes a single show, so it ends with the close.
  rewarded_this_show_ = false;
}

void InitializeIronSource_Zel::RewardedVideoAdStartedEvent() {
  log("I got RewardedVideoAdStartedEvent");
}

void InitializeIronSource_Zel::RewardedVideoAdEndedEvent() {
  log("I got RewardedVideoAdEndedEvent");
}

void InitializeIronSource_Zel::RewardedVideoAdRewardedEvent(
    const engine::IronSourcePlacement& placement) {
  log("I got RewardedVideoAdRewardedEvent, amount = " + std::to_string(placement.reward_amount) +
      " name = " + placement.reward_name);
  // Set before the delivery, so a close raised while the asker is still handling the message
  // already counts as rewarded and sends no failure.
  rewarded_this_show_ = true;
  RewardedCallback::deliver("VideoWatches");
}

void InitializeIronSource_Zel::RewardedVideoAdShowFailedEvent(
    const engine::IronSourceError& error) {
  log("I got RewardedVideoAdShowFailedEvent, code :  " + std::to_string(error.code) +
      ", description : " + error.description);
  // Delivering ends the registration, so a close event that follows finds no asker and the failure
  // is not told twice.
  RewardedCallback::deliver("RewardedVideoFailed");
}

void InitializeIronSource_Zel::RewardedVideoAdClickedEvent(
    const engine::IronSourcePlacement& placement) {
  log("I got RewardedVideoAdClickedEvent, name = " + placement.reward_name);
}

// A loaded interstitial is not shown from here; it waits until ShowIronInter is called.
void InitializeIronSource_Zel::InterstitialAdReadyEvent() {
  log("I got InterstitialAdReadyEvent");
}

// Starts no new load. The next one comes from HasIronSourceInter, a direct LoadIronInter or a
// later close.
void InitializeIronSource_Zel::InterstitialAdLoadFailedEvent(const engine::IronSourceError& error) {
  log("I got InterstitialAdLoadFailedEvent, code: " + std::to_string(error.code) +
      ", description : " + error.description);
}

void InitializeIronSource_Zel::InterstitialAdShowSucceededEvent() {
  log("I got InterstitialAdShowSucceededEvent");
}

// Only logs, so a failed show does not continue the load chain; the next HasIronSourceInter that
// finds nothing ready does.
void InitializeIronSource_Zel::InterstitialAdShowFailedEvent(const engine::IronSourceError& error) {
  log("I got InterstitialAdShowFailedEvent, code :  " + std::to_string(error.code) +
      ", description : " + error.description);
}

void InitializeIronSource_Zel::InterstitialAdClickedEvent() {
  log("I got InterstitialAdClickedEvent");
}

void InitializeIronSource_Zel::InterstitialAdOpenedEvent() {
  log("I got InterstitialAdOpenedEvent");
}

void InitializeIronSource_Zel::InterstitialAdClosedEvent() {
  log("I got InterstitialAdClosedEvent");
  // The interstitial just closed is used up, so the next is loaded now to have it ready by the
  // following request.
  LoadIronInter();
}

// Makes the commands callable by name from scene bindings. The two Has queries and the event
// handlers are left out, so they are reached from code only.
void InitializeIronSource_Zel::register_type(engine::TypeRegistry& types) {
  types.add<InitializeIronSource_Zel>("InitializeIronSource_Zel")
      .op("CallAds", &InitializeIronSource_Zel::CallAds)
      .op("LoadIronInter", &InitializeIronSource_Zel::LoadIronInter)
      .op("ShowIronInter", &InitializeIronSource_Zel::ShowIronInter)
      .op("ShowIronRewarded", &InitializeIronSource_Zel::ShowIronRewarded)
      .op("CallBannerAdIS", &InitializeIronSource_Zel::CallBannerAdIS)
      .op("HideBanner", &InitializeIronSource_Zel::HideBanner)
      .op("ShowBanner", &InitializeIronSource_Zel::ShowBanner)
      .op("DestroyBanner", &InitializeIronSource_Zel::DestroyBanner);
}
