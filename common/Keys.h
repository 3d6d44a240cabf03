// Every stored-settings key the game uses, so that writers and readers never disagree on a key's
// text or default. Lock states are the exception: each lock stores under its own scene-object name.
#pragma once

#include <array>
#include <cstdint>

namespace settings_keys {

// int: the player's coin balance. Keep the spelling: stores on devices hold this exact key.
inline constexpr const char* kHighsSore = "HighsSore";
// int: last sound switch, 1 off and 2 on; only recorded, the volume is not restored from it.
inline constexpr const char* kSound = "Sound";
// int: 1 once the privacy policy has been accepted.
inline constexpr const char* kPrivacyPolicy = "PrivacyPolicy";
// int: 1 once the consent panel of the main-menu service buttons has been dismissed.
inline constexpr const char* kPrivacy = "privacy";
// int: selects the panel shown on the back key; nothing writes it, so it reads 0.
inline constexpr const char* kRateUs = "rateus";
// int: 1 once the player has rated; the rate-us popup stops.
inline constexpr const char* kAppRate = "AppRate";
// int: start counter that schedules the rate-us popup; starts at kRatePopupCountDefault.
inline constexpr const char* kRatePopupCount = "ratePopupCount";
// string: decimal date-time of the first run; the only key tested for existence before reading.
inline constexpr const char* kStartDate = "StartDate";
// int: 1 once the local notifications have been scheduled.
inline constexpr const char* kNotificationSent = "NotificationSent";
// int: revision of the remote configuration last applied.
inline constexpr const char* kUpdateCounter = "updateCounter";
// int: banner shown (1) or not (0); default is the ad manager's own setting.
inline constexpr const char* kShowBanner = "show_banner";
// int: banner kind, 1 simple, 2 smart, 3 adaptive; default is the ad manager's own setting.
inline constexpr const char* kBannerType = "banner_type";
// string: banner ad unit id; default is the ad manager's own setting.
inline constexpr const char* kAdmobBanner = "admobBanner";
// int: position in the ad manager's list of banner unit ids.
inline constexpr const char* kBannerID = "BannerID";
// int: position in the list of interstitial unit ids.
inline constexpr const char* kInterstitialID = "InterstitialID";
// int: position in the list of rewarded unit ids.
inline constexpr const char* kRewardedAdID = "RewardedAdID";
// int: the test ad screen's own counter, kept apart from the coin balance.
inline constexpr const char* kScore = "Score";

// Every key above, for checks over the whole table.
inline constexpr std::array kAllKeys = {
    kHighsSore,      kSound,     kPrivacyPolicy,    kPrivacy,       kRateUs,     kAppRate,
    kRatePopupCount, kStartDate, kNotificationSent, kUpdateCounter, kShowBanner, kBannerType,
    kAdmobBanner,    kBannerID,  kInterstitialID,   kRewardedAdID,  kScore};

// Every other integer key with a fixed default reads 0, the store's own default.
inline constexpr int32_t kRatePopupCountDefault = 1;

}  // namespace settings_keys
