/*
 * Gives the registry the names and numbers of the ad enumerations, and checks raw integers before
 * they are cast to two of them. The tables repeat the numbers of the enum declarations by hand, so
 * a change to one must be made in the other.
 */
#include "ads/config/AdEnums.h"

#include "engine/core/Reflection.h"

void register_ad_enums(engine::TypeRegistry& types) {
  // BannerType stands for the whole set: if it is known, none of the others is registered again.
  if (types.find_enum(typeid(BannerType))) return;
  types.enumeration<BannerType>(
      "BannerType", {{"Simple_Banner", 1}, {"Smart_Banner", 2}, {"Adaptive_Banner", 3}});
  types.enumeration<ShowBannerEnum>("ShowBannerEnum", {{"hideBanner", 0}, {"showBanner", 1}});
  types.enumeration<Adspref>("Adspref", {{"Menu", 0},
                                         {"Selection", 1},
                                         {"GameEnd", 2},
                                         {"GamePause", 3},
                                         {"JustStatic", 4},
                                         {"Ingame", 5}});
  types.enumeration<InterstitialAdType>("InterstitialAdType",
                                        {{"TempUnlock", 0}, {"PermanentUnlock", 1}});
  types.enumeration<RewardedVideoType>(
      "RewardedVideoType", {{"TempUnlock", 0}, {"PremanentUnlock", 1}, {"VideoCountUnlock", 2}});
  types.enumeration<AdPosition>("AdPosition", {{"Top", 0},
                                               {"Bottom", 1},
                                               {"TopLeft", 2},
                                               {"TopRight", 3},
                                               {"BottomLeft", 4},
                                               {"BottomRight", 5},
                                               {"Center", 6}});
}

// The numbering starts at 1, so 0 is rejected, as is 4. A new member needs a wider range here.
bool is_banner_type(int32_t value) {
  return value >= 1 && value <= 3;
}

bool is_show_banner(int32_t value) {
  return value == 0 || value == 1;
}
