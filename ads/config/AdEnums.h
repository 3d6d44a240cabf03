// The enumerations of the advertising layer: banner kinds and switch, interstitial placements,
// the unlock kinds of ad-for-reward locks, and where the network draws its banner. Scene data and
// stored settings hold their integer values, so the numbers are part of the format.
#pragma once

#include <cstdint>

namespace engine {
class TypeRegistry;
}

enum class BannerType : int32_t { Simple_Banner = 1, Smart_Banner = 2, Adaptive_Banner = 3 };

enum class ShowBannerEnum : int32_t { hideBanner = 0, showBanner = 1 };

enum class Adspref : int32_t {
  Menu = 0,
  Selection = 1,
  GameEnd = 2,
  GamePause = 3,
  JustStatic = 4,
  Ingame = 5
};

enum class InterstitialAdType : int32_t { TempUnlock = 0, PermanentUnlock = 1 };

enum class RewardedVideoType : int32_t {
  TempUnlock = 0,
  PremanentUnlock = 1,
  VideoCountUnlock = 2
};

// The ad network's own banner anchors.
enum class AdPosition : int32_t {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};

// Registers every enumeration above under its own name, once; fields of these types need it
// before their component type is added.
void register_ad_enums(engine::TypeRegistry& types);

// Whether a stored or remote integer names a member: stored settings outlive the code that
// wrote them, so they are checked before they are cast.
bool is_banner_type(int32_t value);
bool is_show_banner(int32_t value);
