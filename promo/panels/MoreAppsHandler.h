// MoreAppsHandler: the more-apps page, a scrolling list of the publisher's other apps. It shows
// the fixed rows of its ItemLoader until the more-apps feed has a picture ready, then the feed's
// rows in descriptor order (the running app's own entry left out).
#pragma once

#include <string>

#include "engine/core/PerGame.h"
#include "promo/descriptor/PromoFeedHandler.h"

namespace engine {
class TypeRegistry;
}

class MoreAppsHandler : public promo::PromoFeedHandler {
 public:
  // The fixed rows' loader goes this long after they are added.
  static constexpr double kLoaderLifetime = 0.1;
  static engine::PerGame<bool> _updatesChecked;

  MoreAppsHandler() : PromoFeedHandler(promo::kMoreAppsFeed) {}

  void start() override;
  void loadStaticItems();
  engine::Routine<> updateMoreAppsPage(std::string responseJson);
  engine::Routine<> updateUI(bool forceReplace) override;

  static void register_type(engine::TypeRegistry& types);

 protected:
  bool& updates_checked() override { return _updatesChecked; }

 private:
  engine::Routine<> drop_loader();
};
