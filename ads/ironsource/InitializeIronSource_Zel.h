// InitializeIronSource_Zel: the ironSource adapter. It starts the SDK with the ad manager's app
// key and the player's consent, keeps an interstitial loading, answers whether an interstitial or
// a rewarded video is ready, shows them, loads the fallback banner when AdMob has none, and logs
// the SDK's events with the "relay-script: " prefix. A granted reward reaches the object that
// asked for the video as "VideoWatches".
#pragma once

#include "engine/core/ClassInstance.h"
#include "engine/core/Component.h"

namespace engine {
class IronSource;
struct IronSourceError;
struct IronSourcePlacement;
class TypeRegistry;
}  // namespace engine

class InitializeIronSource_Zel : public engine::Component {
 public:
  static constexpr const char* kPrefix = "relay-script: ";
  static constexpr const char* kInstanceName = "InitializeIronSource_Zel";
  static inline engine::ClassInstance<InitializeIronSource_Zel> instance;

  void awake() override;
  void on_enable() override;
  void on_destroy() override;

  void CallAds();
  void LoadIronInter();
  bool HasIronSourceInter();
  void ShowIronInter();
  bool HasIronSourceRewarded();
  void ShowIronRewarded();
  void CallBannerAdIS();
  void HideBanner();
  void ShowBanner();
  void DestroyBanner();

  void RewardedVideoAvailabilityChangedEvent(bool available);
  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAdStartedEvent();
  void RewardedVideoAdEndedEvent();
  void RewardedVideoAdRewardedEvent(const engine::IronSourcePlacement& placement);
  void RewardedVideoAdShowFailedEvent(const engine::IronSourceError& error);
  void RewardedVideoAdClickedEvent(const engine::IronSourcePlacement& placement);
  void InterstitialAdReadyEvent();
  void InterstitialAdLoadFailedEvent(const engine::IronSourceError& error);
  void InterstitialAdShowSucceededEvent();
  void InterstitialAdShowFailedEvent(const engine::IronSourceError& error);
  void InterstitialAdClickedEvent();
  void InterstitialAdOpenedEvent();
  void InterstitialAdClosedEvent();

  static void register_type(engine::TypeRegistry& types);

 private:
  engine::IronSource* sdk() const;
  void log(const std::string& line);
  // Whether the rewarded video now showing has granted its reward.
  bool rewarded_this_show_ = false;
};
