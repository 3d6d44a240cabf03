// GameConfig: the platform configuration file (--config) as the game reads it: the engine's keys
// and those the game layers keep in the same file (the promotion feeds' addresses), each key
// read by the layer that owns it, every key of the file known to one of them.
#pragma once

#include <filesystem>
#include <string>

#include "engine/platform/PlatformConfig.h"
#include "promo/panels/PromoFeedLinks.h"

namespace app {

struct GameConfig {
  engine::PlatformConfig platform;
  promo::PromoFeedLinks promo_feeds;

  // Throw engine::LoadError naming the file, the key's JSON pointer and the problem.
  static GameConfig load(const std::filesystem::path& file);
  static GameConfig parse(const std::string& text, const std::filesystem::path& file);
};

}  // namespace app
