// AssignAdIds_Zel: the ad manager. It lives in the start-up scene and survives every scene
// change; it holds the ad unit ids, the ad switches and the publisher's links, reads the stored
// banner settings when it is created, and offers the banner operations that screens call when
// they start. Reached through `instance`, the most recently created manager.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ads/config/AdEnums.h"
#include "engine/core/ClassInstance.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/platform/DateBinary.h"
#include "engine/time/Routine.h"

class BannerAds;

namespace engine {
class TypeRegistry;
}

class AssignAdIds_Zel : public engine::Component {
 public:
  // The store's public app-details page; the app's package id follows.
  static constexpr const char* kStoreDetailsLink = "https://play.google.com/store/apps/details?id=";
  // Devices with at least this much system memory never run in low-end mode.
  static constexpr int kLowEndMemoryLimitMb = 2101;

  // Set when a manager is created, cleared when that manager goes; null in a scene started on
  // its own, and every caller must then skip its ad call.
  static constexpr const char* kInstanceName = "AssignAdIds_Zel";
  static inline engine::ClassInstance<AssignAdIds_Zel> instance;

  bool TestingInEditor = false;
  bool IsForFamily = false;
  bool AdmobTestIds = false;
  bool SetLowEndDevices = false;
  // The object carrying the interstitial caller (AdsCaller_Zel).
  engine::Ref<engine::Object> adCaller;
  std::string admobBanner;
  std::string admobInterstial;
  std::string admobRewarded;
  std::vector<std::string> BannerIds;
  std::vector<std::string> InterIDs;
  std::vector<std::string> RewardedIDs;
  AdPosition adsPosition = AdPosition::Top;
  BannerType bannerType = BannerType::Simple_Banner;
  ShowBannerEnum showBanner = ShowBannerEnum::showBanner;
  bool wantToSkipFirstAd = false;
  std::string ironSourceID;
  std::string moreGames;
  std::string ratesusAndroid;
  std::string rates_us;
  std::string privacypolicy;
  std::string gifAdsDropboxLink;
  std::string textToShare;

  void awake() override;

  // Banner operations; each asks the network adapter, and does nothing while none is plugged in.
  void ShowBanner();
  void HideBanner();
  void RequestBanner();
  void ShowMyBanner();
  void DestoryBanner();
  // Hands the placement to the interstitial caller on `adCaller`; `oneToOne` has no effect.
  void CallInterstitialAd(Adspref adspref, bool oneToOne);
  // One custom analytics event whose only parameter is `callingFrom` = `anyValue`.
  void SendAnalytics(const std::string& eventName, const std::string& callingFrom,
                     const std::string& anyValue);
  // "Self Retention": days since the first start, created on the first start.
  void SendRetentionAnalytics();
  // Copies a newer remote ad configuration to stored settings (used from the next creation).
  void UpdateAdIds();
  // Waits 3 s of real time, then UpdateAdIds.
  engine::Routine<> CallForUpdateAdIds();

  // The adapter that owns the banner plugs itself in here, and unplugs (null) when it goes.
  void set_banner_ads(BannerAds* ads) { banner_ads_ = ads; }
  BannerAds* banner_ads() const { return banner_ads_; }
  // What the open scene last asked for (ShowBanner or HideBanner). A banner whose load ends
  // after a scene hid it must stay hidden, so the adapters read this when their banner arrives.
  bool banner_wanted() const { return banner_wanted_; }

  static void register_type(engine::TypeRegistry& types);

 private:
  bool banners_on() const { return showBanner == ShowBannerEnum::showBanner; }
  bool holds_banner() const;
  void read_stored_banner_settings();
  // Runs `fn`; a failure goes to the exception report under "AssignAdIds_Zel : <op>()".
  template <class F>
  void guarded(const char* operation, F&& fn);

  BannerAds* banner_ads_ = nullptr;
  bool banner_wanted_ = true;
  // First start and now, for the retention event.
  engine::SystemTime oldDate{};
  engine::SystemTime currentDate{};
};
