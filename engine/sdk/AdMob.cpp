/*
 * Plays the part of an ad network by recording calls and events as JSON with AdNetworks and
 * answering through callbacks posted there. A load fixes its outcome at once but delivers it after
 * a delay, moving the ad from Loading to Loaded or Failed. A loaded banner is drawn straight away,
 * whereas a loaded interstitial or rewarded ad waits for show, which hands it over as a
 * full-screen overlay. Ads reach the networks through a liveness token, so a handle that outlives
 * them does nothing instead of using a dead object.
 */
#include "engine/sdk/AdMob.h"

#include "engine/sdk/AdNetworks.h"

namespace engine {

namespace {

constexpr double kInitializeSeconds = 0.3;

nlohmann::json extras_json(const AdRequest& request) {
  // Starts as an object so that a request without extras is recorded as {} and not as null.
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [k, v] : request.extras) j[k] = v;
  return j;
}

BannerPlacement placement(const AdSize& size, AdMobPosition position) {
  BannerPlacement p;
  // The position is carried over by number, so AdMobPosition and BannerPlacement::Anchor must keep
  // the same order.
  p.anchor = static_cast<BannerPlacement::Anchor>(static_cast<int>(position));
  // A phone of density 1.5 on the 720-unit-high canvas: a 320 x 50 banner is 480 x 75 units.
  constexpr float kDensity = 1.5f;
  // A full-width size has no pixel count to scale and is passed on as width 0. Its height is
  // scaled as usual: 60 becomes 90 units.
  p.width = size.width == AdSize::kFullWidth ? 0 : static_cast<float>(size.width) * kDensity;
  p.height = static_cast<float>(size.height) * kDensity;
  p.size_name = size.name;
  return p;
}

}  // namespace

void AdMob::initialize(std::function<void()> on_complete) {
  networks_.record({{"network", "admob"}, {"call", "initialize"}});
  // Worked out before initializing_ is set, otherwise no call would count as the first. Neither
  // flag is ever cleared, so the completion event is recorded once however often this is called.
  const bool first = !initialized_ && !initializing_;
  initializing_ = true;
  networks_.post(first ? kInitializeSeconds : 0, [this, first, on_complete] {
    initialized_ = true;
    if (first) networks_.record({{"network", "admob"}, {"event", "initializationComplete"}});
    if (on_complete) on_complete();
  });
}

void AdMob::set_request_configuration(AdMobRequestConfiguration configuration) {
  // Loads read this copy when they start, so a change shows up in the next load and not in one
  // already recorded.
  configuration_ = configuration;
  networks_.record(
      {{"network", "admob"},
       {"call", "setRequestConfiguration"},
       {"tagForUnderAgeOfConsent", configuration.tag_for_under_age_of_consent},
       {"tagForChildDirectedTreatment", configuration.tag_for_child_directed_treatment}});
}

std::shared_ptr<AdMobBannerView> AdMob::create_banner_view(std::string unit, AdSize size,
                                                           AdMobPosition position) {
  // The record has to come before the return, which moves the unit id away.
  networks_.record({{"network", "admob"},
                    {"call", "createBannerView"},
                    {"unit", unit},
                    {"size", size.name},
                    {"position", static_cast<int>(position)}});
  return std::make_shared<AdMobBannerView>(*this, std::move(unit), size, position);
}

// Ads must be owned by a shared_ptr, as here: deliver and show_full_screen take shared or weak
// pointers to the ad itself, which a plain object cannot supply.
std::shared_ptr<AdMobInterstitial> AdMob::create_interstitial(std::string unit) {
  return std::make_shared<AdMobInterstitial>(*this, std::move(unit));
}

std::shared_ptr<AdMobRewardedAd> AdMob::create_rewarded_ad(std::string unit) {
  return std::make_shared<AdMobRewardedAd>(*this, std::move(unit));
}

// ---- one ad ------------------------------------------------------------------------------------

AdMobAd::AdMobAd(AdMob& sdk, std::string unit, AdFormat format)
    : sdk_(&sdk), alive_(sdk.networks().alive()), unit_(std::move(unit)), format_(format) {}

// The token is tested before sdk_ is touched, because sdk_ is a raw pointer that may dangle once
// the token has expired. Callers must expect null.
AdNetworks* AdMobAd::networks() const {
  return alive_.expired() ? nullptr : &sdk_->networks();
}

void AdMobAd::deliver(std::function<void(AdMobAd&)> event, double delay) {
  AdNetworks* n = networks();
  if (!n) return;
  // A weak pointer, so a waiting event does not keep alive an ad the game has dropped.
  std::weak_ptr<AdMobAd> self = weak_from_this();
  n->post(delay, [self, event] {
    // The lock holds the ad for the length of the event, so a handler may release its last handle
    // to the ad from inside the callback.
    if (auto ad = self.lock(); ad && !ad->is_destroyed()) event(*ad);
  });
}

void AdMobAd::load(const AdRequest& request) {
  AdNetworks* n = networks();
  if (!n || is_destroyed()) return;
  const AdMobRequestConfiguration& tags = sdk_->request_configuration();
  n->record({{"network", "admob"},
             {"call", "load"},
             {"format", ad_format_name(format_)},
             {"unit", unit_},
             {"extras", extras_json(request)},
             {"tagForUnderAgeOfConsent", tags.tag_for_under_age_of_consent},
             {"tagForChildDirectedTreatment", tags.tag_for_child_directed_treatment},
             {"initialized", sdk_->initialized()}});
  // Decided when the load is requested; only the news of it waits for outcome.delay.
  const auto outcome = n->decide_load("admob", unit_, format_);
  // Loading again discards an ad that was ready: is_loaded() is false until the new answer
  // arrives.
  state_ = State::Loading;
  const int generation = ++load_generation_;
  deliver(
      [outcome, generation](AdMobAd& ad) {
        // Only the latest load may answer. After two quick loads the counter stands at 2, so the
        // first answer, which carries 1, is dropped and the game gets one event instead of two.
        if (ad.load_generation_ != generation || ad.state_ != State::Loading) return;
        AdNetworks* net = ad.networks();
        if (!net) return;
        if (outcome.filled) {
          ad.state_ = State::Loaded;
          net->record({{"network", "admob"},
                       {"event", "loaded"},
                       {"format", ad_format_name(ad.format_)},
                       {"unit", ad.unit_}});
          // Runs before the game's callback, so a handler of on_ad_loaded already finds the banner
          // drawn and can hide it.
          ad.loaded();
          if (ad.on_ad_loaded) ad.on_ad_loaded();
        } else {
          ad.state_ = State::Failed;
          const AdError error{outcome.error_code, outcome.error_message};
          net->record({{"network", "admob"},
                       {"event", "failedToLoad"},
                       {"format", ad_format_name(ad.format_)},
                       {"unit", ad.unit_},
                       {"code", error.code},
                       {"message", error.message}});
          if (ad.on_ad_failed_to_load) ad.on_ad_failed_to_load(error);
        }
      },
      outcome.delay);
}

void AdMobAd::destroy() {
  if (is_destroyed()) return;
  // Set before the hook runs and tested on entry, so a second destroy() does nothing. It also
  // makes deliver drop the events still waiting.
  state_ = State::Destroyed;
  if (AdNetworks* n = networks())
    n->record({{"network", "admob"},
               {"call", "destroy"},
               {"format", ad_format_name(format_)},
               {"unit", unit_}});
  destroyed();
}

// ---- banner ------------------------------------------------------------------------------------

AdMobBannerView::AdMobBannerView(AdMob& sdk, std::string unit, AdSize size, AdMobPosition position)
    : AdMobAd(sdk, std::move(unit), AdFormat::Banner),
      size_(std::move(size)),
      position_(position) {}

// Zero means that no banner is drawn. It is set even when the networks are gone, since there is
// nothing left to remove then.
void AdMobBannerView::destroyed() {
  if (AdNetworks* n = networks(); n && view_) n->destroy_banner(view_);
  view_ = 0;
}

// Loading again while a banner is drawn keeps that banner, because view_ is already set; a second
// one would be left with no handle to remove it.
void AdMobBannerView::loaded() {
  // A banner view appears where it was placed as soon as it has an ad, unless it was hidden.
  if (AdNetworks* n = networks(); n && !view_) {
    view_ = n->create_banner("admob", unit_, placement(size_, position_));
    if (hidden_) n->set_banner_visible(view_, false);
  }
}

// Before the ad has loaded this only clears the flag, and loaded() then draws the banner visible.
void AdMobBannerView::show() {
  hidden_ = false;
  if (AdNetworks* n = networks(); n && view_ && !is_destroyed()) n->set_banner_visible(view_, true);
}

void AdMobBannerView::hide() {
  hidden_ = true;
  if (AdNetworks* n = networks(); n && view_) n->set_banner_visible(view_, false);
}

bool AdMobBannerView::is_visible() const {
  AdNetworks* n = networks();
  return n && view_ && n->banner_visible(view_);
}

// ---- interstitial and rewarded -----------------------------------------------------------------

void AdMobAd::show_full_screen(std::function<void()> on_reward) {
  AdNetworks* n = networks();
  if (!n) return;
  // Recorded before the loaded test, so a show that came too early still appears in the record,
  // with "loaded" false.
  n->record({{"network", "admob"},
             {"call", "show"},
             {"format", ad_format_name(format_)},
             {"unit", unit_},
             {"loaded", is_loaded()}});
  if (!is_loaded()) return;
  const FillRule& rule = n->profile().rule("admob", unit_, format_);
  FullScreenAd ad;
  ad.network = "admob";
  ad.format = format_;
  ad.unit = unit_;
  ad.close_seconds = rule.close_seconds;
  // Other formats keep the default watch time of FullScreenAd.
  if (format_ == AdFormat::Rewarded) ad.watch_seconds = rule.watch_seconds;
  ad.on_reward = std::move(on_reward);
  // Events of a shown ad still arrive after the game destroys its handle, as on a phone: the
  // player is watching it.
  std::shared_ptr<AdMobAd> keep = shared_from_this();
  // Bypasses deliver, which would drop the event for a destroyed ad. The shared pointer keeps the
  // ad and its callbacks alive until the overlay is done with them.
  ad.on_closed = [keep](bool) {
    if (keep->on_ad_closed) keep->on_ad_closed();
  };
  // A refused overlay leaves the ad Loaded, so the game can try again. Once accepted it is Shown,
  // and showing another needs a new load.
  if (!n->show_full_screen(std::move(ad))) return;
  state_ = State::Shown;
  // Goes through deliver, so the opened event comes between frames rather than inside show() and,
  // unlike the closed event, is lost if the ad is destroyed first.
  deliver([](AdMobAd& a) {
    if (a.on_ad_opened) a.on_ad_opened();
  });
}

void AdMobInterstitial::show() {
  show_full_screen({});
}

void AdMobRewardedAd::show() {
  std::shared_ptr<AdMobAd> keep = shared_from_this();
  show_full_screen([keep] {
    // shared_from_this returns the base type; the cast is valid because keep was made from this
    // very object.
    auto* r = static_cast<AdMobRewardedAd*>(keep.get());
    if (AdNetworks* net = r->networks())
      net->record({{"network", "admob"}, {"event", "userEarnedReward"}, {"unit", r->unit_id()}});
    // The reward is the default AdReward, one "coins", whatever the unit. It is paid even when the
    // networks are gone and the event can no longer be recorded.
    if (r->on_user_earned_reward) r->on_user_earned_reward(AdReward{});
  });
}

}  // namespace engine
