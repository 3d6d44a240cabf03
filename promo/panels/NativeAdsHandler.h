// NativeAdsHandler: a card that looks like an advertisement but promotes the publisher's own
// apps: one app's picture and a button to its store page, changing every 10 s of real time
// (also while the game is paused) for as long as the card exists.
#pragma once

#include <string>

#include "engine/core/PerGame.h"
#include "promo/panels/SinglePickPanel.h"

namespace engine {
class TypeRegistry;
}

class NativeAdsHandler : public promo::SinglePickPanel {
 public:
  static constexpr double kRotationSeconds = 10;
  static engine::PerGame<bool> _updatesChecked;

  NativeAdsHandler() : SinglePickPanel(promo::kNativeAdsFeed) {}

  engine::Routine<> updateNativeAds(std::string responseJson);
  engine::Routine<> updateUI(bool forceReplace) override;

  static void register_type(engine::TypeRegistry& types);

 protected:
  bool& updates_checked() override { return _updatesChecked; }
  const std::string& configured_address() override;
  std::shared_ptr<engine::Sprite> sprite_of(int index) override;
};
