// PromoFeedLinks: where each cross-promotion feed downloads its descriptor (http or https; empty:
// the feed stays on its cache). They are keys of the platform configuration file, which the app
// reads with the engine's own keys (config_keys) and hands to the game it makes.
#pragma once

#include <string>

#include "engine/platform/PlatformConfig.h"

namespace engine {
class Game;
}

namespace promo {

struct PromoFeedLinks {
  std::string self_cross_promo;  // "selfCrossPromoLink"
  std::string more_apps;         // "moreAppsLink"
  std::string native_ads;        // "nativeAdsLink"
  std::string gif_ads;           // "gifAdsDropboxLink"

  // Readers of the four keys for engine::PlatformConfig::load, each filling its member here.
  engine::ConfigKeyReaders config_keys();

  // The game's links; every feed is on its cache until the app sets them.
  static PromoFeedLinks& of(engine::Game& game);
};

}  // namespace promo
