// AdMob: the stand-in for the AdMob network's SDK, with the surface the game's adapter uses:
// initialisation with a completion callback, the global request configuration (the under-age
// tag), requests with extras ("npa"), banner views with a size and a position, interstitials
// and rewarded ads with their load/show events. Loads are answered by the simulated network
// (AdNetworks) and every event arrives between frames on the main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/sdk/AdProfile.h"

namespace engine {

class AdMob;
class AdNetworks;

struct AdRequest {
  std::map<std::string, std::string> extras;
};

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string type = "coins";
  double amount = 1;
};

struct AdSize {
  int width = 320;  // density-independent pixels; kFullWidth spans the screen
  int height = 50;
  std::string name = "BANNER";
  static constexpr int kFullWidth = -1;
  static AdSize banner() { return {320, 50, "BANNER"}; }
  static AdSize smart_banner() { return {kFullWidth, 50, "SMART_BANNER"}; }
  static AdSize anchored_adaptive_full_width() { return {kFullWidth, 60, "ANCHORED_ADAPTIVE"}; }
};

// The network's own banner anchors, in its order.
enum class AdMobPosition { Top = 0, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdMobRequestConfiguration {
  bool tag_for_under_age_of_consent = false;
  // The app is directed at children (COPPA): the network serves only child-safe ads.
  bool tag_for_child_directed_treatment = false;
};

// What a banner, an interstitial and a rewarded ad share: a unit id, a load and its state.
class AdMobAd : public std::enable_shared_from_this<AdMobAd> {
 public:
  virtual ~AdMobAd() = default;
  const std::string& unit_id() const { return unit_; }
  bool is_loaded() const { return state_ == State::Loaded; }
  bool is_destroyed() const { return state_ == State::Destroyed; }
  // Releases the ad: no event of it reaches the game any more.
  void destroy();

  std::function<void()> on_ad_loaded;
  std::function<void(const AdError&)> on_ad_failed_to_load;
  std::function<void()> on_ad_opened;
  std::function<void()> on_ad_closed;

 protected:
  enum class State { Idle, Loading, Loaded, Failed, Shown, Destroyed };
  AdMobAd(AdMob& sdk, std::string unit, AdFormat format);
  void load(const AdRequest& request);
  // Runs an event of this ad between frames, unless the ad is gone by then.
  void deliver(std::function<void(AdMobAd&)> event, double delay = 0);
  AdNetworks* networks() const;
  // Shows the loaded ad as a full-screen overlay; `on_reward` runs when a rewarded one is earned.
  void show_full_screen(std::function<void()> on_reward);
  virtual void loaded() {}
  virtual void destroyed() {}

  AdMob* sdk_;
  std::weak_ptr<int> alive_;
  std::string unit_;
  AdFormat format_;
  State state_ = State::Idle;
  int load_generation_ = 0;
};

class AdMobBannerView final : public AdMobAd {
 public:
  AdMobBannerView(AdMob& sdk, std::string unit, AdSize size, AdMobPosition position);
  void load_ad(const AdRequest& request) { load(request); }
  void show();
  void hide();
  const AdSize& size() const { return size_; }
  AdMobPosition position() const { return position_; }
  bool is_visible() const;

 private:
  void loaded() override;
  // The drawn banner goes with destroy(); a view dropped without it stays until the game ends.
  void destroyed() override;
  AdSize size_;
  AdMobPosition position_;
  int view_ = 0;  // the drawn banner, once loaded
  bool hidden_ = false;
};

class AdMobInterstitial final : public AdMobAd {
 public:
  AdMobInterstitial(AdMob& sdk, std::string unit)
      : AdMobAd(sdk, std::move(unit), AdFormat::Interstitial) {}
  void load_ad(const AdRequest& request) { load(request); }
  // Shows the loaded ad full screen; does nothing unless loaded.
  void show();
};

class AdMobRewardedAd final : public AdMobAd {
 public:
  AdMobRewardedAd(AdMob& sdk, std::string unit)
      : AdMobAd(sdk, std::move(unit), AdFormat::Rewarded) {}
  void load_ad(const AdRequest& request) { load(request); }
  void show();

  std::function<void(const AdReward&)> on_user_earned_reward;
};

class AdMob {
 public:
  // The network's public test unit ids, one per format.
  static constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
  static constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
  static constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";

  explicit AdMob(AdNetworks& networks) : networks_(networks) {}

  // Completion arrives between frames; a second call completes again without starting twice.
  void initialize(std::function<void()> on_complete);
  bool initialized() const { return initialized_; }
  void set_request_configuration(AdMobRequestConfiguration configuration);
  const AdMobRequestConfiguration& request_configuration() const { return configuration_; }

  std::shared_ptr<AdMobBannerView> create_banner_view(std::string unit, AdSize size,
                                                      AdMobPosition position);
  std::shared_ptr<AdMobInterstitial> create_interstitial(std::string unit);
  std::shared_ptr<AdMobRewardedAd> create_rewarded_ad(std::string unit);

  AdNetworks& networks() { return networks_; }

 private:
  AdNetworks& networks_;
  AdMobRequestConfiguration configuration_;
  bool initialized_ = false;
  bool initializing_ = false;
};

}  // namespace engine
