// SelfCrossPromotionHandler: a promotion panel showing one of the publisher's other apps, picked
// at random from the self cross-promotion feed, with two buttons to its store page. With
// SplashLoadCrossPromotion set it only brings the feed's cache up to date.
#pragma once

#include <string>

#include "engine/core/PerGame.h"
#include "promo/panels/SinglePickPanel.h"

namespace engine {
class TypeRegistry;
}

class SelfCrossPromotionHandler : public promo::SinglePickPanel {
 public:
  static engine::PerGame<bool> _updatesChecked;

  engine::Ref<engine::Button> OkBtn;

  SelfCrossPromotionHandler() : SinglePickPanel(promo::kSelfCrossPromoFeed) {}

  engine::Routine<> updateMoreAppsPage(std::string responseJson);
  engine::Routine<> updateUI(bool forceReplace) override;

  static void register_type(engine::TypeRegistry& types);

 protected:
  bool& updates_checked() override { return _updatesChecked; }
  const std::string& configured_address() override;
  std::shared_ptr<engine::Sprite> sprite_of(int index) override;
};
