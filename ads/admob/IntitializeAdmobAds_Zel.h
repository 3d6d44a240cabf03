// IntitializeAdmobAds_Zel: the AdMob adapter. It initialises the SDK, keeps one banner, one
// interstitial and one rewarded video loaded, walks each format's list of unit ids when loads
// fail (a banner that no AdMob unit fills falls back to ironSource), tags every request for
// children and non-personalised ads as the ad manager says, and passes rewarded outcomes to the
// object that asked for the video. It is the ad manager's banner owner.
#pragma once

#include <memory>
#include <string>

#include "ads/config/BannerAds.h"
#include "engine/core/ClassInstance.h"
#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace engine {
struct AdError;
struct AdReward;
class AdMob;
class AdMobBannerView;
class AdMobInterstitial;
class AdMobRewardedAd;
class TypeRegistry;
}  // namespace engine

class IntitializeAdmobAds_Zel : public engine::Component, public BannerAds {
 public:
  static constexpr const char* kInstanceName = "IntitializeAdmobAds_Zel";
  static inline engine::ClassInstance<IntitializeAdmobAds_Zel> _instance;
  static std::shared_ptr<engine::AdMobBannerView> bannerView;
  static std::shared_ptr<engine::AdMobInterstitial> interstitial;
  static std::shared_ptr<engine::AdMobRewardedAd> rewardBasedVideo;

  bool IsInitialized = false;

  ~IntitializeAdmobAds_Zel() override;
  void awake() override;
  void start() override;
  void on_destroy() override;

  void CallAds();
  void RequestBanner() override;
  void ShowBanner() override;
  void HideBanner() override;
  void DestoryBanner() override;
  bool has_banner() const override { return bannerView != nullptr; }

  bool HasAdmobInterstialAvaible();
  void ShowAdmobInterstialAd();
  void RequestAdmobInterstitial();
  bool HasRewardedAvaiable();
  void ShowRewardedAd();
  void CallRewardBasedVideo();
  void LoadRewardBasedVideo();

  std::string GetBannerID();
  std::string GetInterstialID();
  std::string GetRewardedID();
  void RequestForFamily();

  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const engine::AdError& error);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLoadedIntersital();
  void HandleOnAdFailedToLoadIntersital(const engine::AdError& error);
  void HandleOnAdOpenedIntersital();
  void HandleOnAdClosedIntersital();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const engine::AdError& error);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoRewarded(const engine::AdReward& reward);

  static void register_type(engine::TypeRegistry& types);

 private:
  engine::AdMob* sdk() const;
  engine::Routine<> CallBanner();
  void initialised();
  // The request every load carries: "npa" from the player's choice.
  static std::map<std::string, std::string> request_extras();
  template <class F>
  void guarded(F&& fn);
  // Wraps a handler so it runs on this component only while it exists.
  template <class... A>
  std::function<void(A...)> handler(void (IntitializeAdmobAds_Zel::*member)(A...));
  static void forget_ads();
};
