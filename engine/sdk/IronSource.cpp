/*
 * Turns the adapter's calls into loads, full-screen ads and banners on AdNetworks, and reports
 * back through the handlers in `events`. A load has two halves: decide_load fixes the outcome
 * during the call, and deliver holds it for the outcome's delay before flags change and handlers
 * run. init has to come first, because it stores the app key that loads use as their unit id.
 * Interstitials and banners load on request, while rewarded videos restock themselves after init,
 * a failed load or a closed ad.
 */
#include "engine/sdk/IronSource.h"

#include "engine/sdk/AdNetworks.h"

namespace engine {

namespace {

constexpr const char* kNet = "ironsource";
// Used for every refused show, whether nothing is loaded or another ad is up; the description
// tells the two apart.
constexpr int kNotReadyCode = 509;

}  // namespace

// Even with no delay the event goes through the queue, so it does not run inside the call that
// raised it.
void IronSource::deliver(std::function<void()> event, double delay) {
  networks_.post(delay, std::move(event));
}

void IronSource::set_consent(bool consent) {
  consent_ = consent;
  networks_.record({{"network", kNet}, {"call", "setConsent"}, {"consent", consent}});
}

void IronSource::set_meta_data(const std::string& key, const std::string& value) {
  // Only the exact text "true" turns the flag on; any other value for this key turns it off. Other
  // keys are just recorded.
  if (key == kChildDirectedKey) child_directed_ = value == "true";
  networks_.record({{"network", kNet}, {"call", "setMetaData"}, {"key", key}, {"value", value}});
}

void IronSource::init(const std::string& app_key) {
  // Recorded ahead of the guard so that repeated calls show up too. Consent and the child flag
  // appear as they stand now, so they must be set earlier to be seen here.
  networks_.record({{"network", kNet},
                    {"call", "init"},
                    {"appKey", app_key},
                    {"consent", consent_},
                    {"childDirected", child_directed_}});
  if (initialized_) return;
  initialized_ = true;
  // The key must be in place before load_rewarded, which passes it to decide_load. A second init
  // with another key keeps the first.
  app_key_ = app_key;
  load_rewarded();
}

void IronSource::load_rewarded() {
  if (rewarded_loading_ || rewarded_available_) return;
  rewarded_loading_ = true;
  // Each attempt counts towards "after:N". With "after:2" and a delay of 1 second, loads fail at
  // about 1 and 32 seconds after init, and the third, started at about 62, fills at about 63.
  const auto outcome = networks_.decide_load(kNet, app_key_, AdFormat::Rewarded);
  deliver(
      [this, outcome] {
        // Cleared before anything else, or the guard in load_rewarded would turn away the next
        // attempt.
        rewarded_loading_ = false;
        if (outcome.filled) {
          set_rewarded_available(true);
        } else {
          networks_.record({{"network", kNet},
                            {"event", "rewardedVideoLoadFailed"},
                            {"code", outcome.error_code},
                            {"message", outcome.error_message}});
          deliver([this] { load_rewarded(); }, kRewardedRetrySeconds);
        }
      },
      outcome.delay);
}

void IronSource::set_rewarded_available(bool available) {
  // Handlers hear of changes only. A failed load leaves the value false and so raises no
  // availability event.
  if (rewarded_available_ == available) return;
  rewarded_available_ = available;
  networks_.record(
      {{"network", kNet}, {"event", "rewardedVideoAvailabilityChanged"}, {"available", available}});
  if (events.rewarded_video_availability_changed)
    events.rewarded_video_availability_changed(available);
}

void IronSource::load_interstitial() {
  networks_.record(
      {{"network", kNet}, {"call", "loadInterstitial"}, {"initialized", initialized_}});
  // A call made while a load is pending or an ad is waiting is recorded but starts nothing, and
  // brings no extra interstitial_ready.
  if (!initialized_ || interstitial_loading_ || interstitial_ready_) return;
  interstitial_loading_ = true;
  const auto outcome = networks_.decide_load(kNet, app_key_, AdFormat::Interstitial);
  deliver(
      [this, outcome] {
        interstitial_loading_ = false;
        if (outcome.filled) {
          interstitial_ready_ = true;
          networks_.record({{"network", kNet}, {"event", "interstitialReady"}});
          if (events.interstitial_ready) events.interstitial_ready();
        } else {
          // Unlike rewarded videos, a failed interstitial is not retried here; the caller has to
          // load again.
          const IronSourceError e{outcome.error_code, outcome.error_message};
          networks_.record({{"network", kNet},
                            {"event", "interstitialLoadFailed"},
                            {"code", e.code},
                            {"message", e.description}});
          if (events.interstitial_load_failed) events.interstitial_load_failed(e);
        }
      },
      outcome.delay);
}

void IronSource::show_interstitial() {
  networks_.record(
      {{"network", kNet}, {"call", "showInterstitial"}, {"ready", interstitial_ready_}});
  if (!interstitial_ready_) {
    deliver([this] {
      if (events.interstitial_show_failed)
        events.interstitial_show_failed({kNotReadyCode, "Interstitial not ready"});
    });
    return;
  }
  FullScreenAd ad;
  ad.network = kNet;
  ad.format = AdFormat::Interstitial;
  ad.unit = app_key_;
  ad.close_seconds = networks_.profile().rule(kNet, app_key_, AdFormat::Interstitial).close_seconds;
  ad.on_closed = [this](bool) {
    if (events.interstitial_closed) events.interstitial_closed();
  };
  if (!networks_.show_full_screen(std::move(ad))) {
    deliver([this] {
      if (events.interstitial_show_failed)
        events.interstitial_show_failed({kNotReadyCode, "Another ad is showing"});
    });
    return;
  }
  // Spent only once the ad is really up, so an interstitial refused because another ad is showing
  // stays ready for a later attempt.
  interstitial_ready_ = false;
  deliver([this] {
    if (events.interstitial_opened) events.interstitial_opened();
    if (events.interstitial_show_succeeded) events.interstitial_show_succeeded();
  });
}

void IronSource::show_rewarded_video() {
  networks_.record(
      {{"network", kNet}, {"call", "showRewardedVideo"}, {"available", rewarded_available_}});
  if (!rewarded_available_) {
    deliver([this] {
      if (events.rewarded_video_show_failed)
        events.rewarded_video_show_failed({kNotReadyCode, "Rewarded video not available"});
    });
    return;
  }
  const FillRule& rule = networks_.profile().rule(kNet, app_key_, AdFormat::Rewarded);
  FullScreenAd ad;
  ad.network = kNet;
  ad.format = AdFormat::Rewarded;
  ad.unit = app_key_;
  ad.close_seconds = rule.close_seconds;
  ad.watch_seconds = rule.watch_seconds;
  // Reports the end of the video before the reward, which is the default placement: 1 "Coins".
  ad.on_reward = [this] {
    networks_.record({{"network", kNet}, {"event", "rewardedVideoRewarded"}});
    if (events.rewarded_video_ended) events.rewarded_video_ended();
    if (events.rewarded_video_rewarded) events.rewarded_video_rewarded(IronSourcePlacement{});
  };
  // The argument is ignored because on_reward has already reported any reward.
  ad.on_closed = [this](bool) {
    networks_.record({{"network", kNet}, {"event", "rewardedVideoClosed"}});
    if (events.rewarded_video_closed) events.rewarded_video_closed();
    load_rewarded();
  };
  if (!networks_.show_full_screen(std::move(ad))) {
    deliver([this] {
      if (events.rewarded_video_show_failed)
        events.rewarded_video_show_failed({kNotReadyCode, "Another ad is showing"});
    });
    return;
  }
  // Must be false by the time the ad closes, since load_rewarded returns early while a video
  // counts as available.
  set_rewarded_available(false);
  deliver([this] {
    if (events.rewarded_video_opened) events.rewarded_video_opened();
    if (events.rewarded_video_started) events.rewarded_video_started();
  });
}

void IronSource::load_banner(IronSourceBannerPosition position) {
  networks_.record({{"network", kNet},
                    {"call", "loadBanner"},
                    {"size", "SMART"},
                    {"position", position == IronSourceBannerPosition::Top ? "top" : "bottom"}});
  if (!initialized_) return;
  // The old banner goes at once, not when the new one arrives, so a failed load leaves no banner.
  destroy_banner();
  const auto outcome = networks_.decide_load(kNet, app_key_, AdFormat::Banner);
  deliver(
      [this, outcome, position] {
        if (outcome.filled) {
          BannerPlacement p;
          p.anchor = position == IronSourceBannerPosition::Top ? BannerPlacement::Anchor::Top
                                                               : BannerPlacement::Anchor::Bottom;
          // Spans the whole width, at 75 of the canvas's 720 units of height.
          p.width = 0;
          p.height = 75;
          p.size_name = "SMART";
          banner_ = networks_.create_banner(kNet, app_key_, p);
          if (events.banner_loaded) events.banner_loaded();
        } else if (events.banner_load_failed) {
          events.banner_load_failed({outcome.error_code, outcome.error_message});
        }
      },
      outcome.delay);
}

void IronSource::display_banner() {
  // 0 means no banner, which works because AdNetworks numbers them from 1. A call before the load
  // completes does nothing and is not remembered.
  if (banner_) networks_.set_banner_visible(banner_, true);
}

void IronSource::hide_banner() {
  networks_.record({{"network", kNet}, {"call", "hideBanner"}});
  if (banner_) networks_.set_banner_visible(banner_, false);
}

void IronSource::destroy_banner() {
  if (banner_) networks_.destroy_banner(banner_);
  // Resetting the id makes a repeated destroy harmless, which load_banner relies on when there is
  // no banner yet.
  banner_ = 0;
}

bool IronSource::banner_visible() const {
  return banner_ && networks_.banner_visible(banner_);
}

}  // namespace engine
