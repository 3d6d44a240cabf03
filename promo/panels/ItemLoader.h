// ItemLoader: the more-apps page's fixed list of apps, shown until the feed has rows of its own,
// so the page is never empty on a first run without network. Only AndroidApps is read here.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "promo/panels/ItemElement.h"

class ItemLoader : public engine::Component {
 public:
  std::vector<ItemElement> AndroidApps;
  std::vector<ItemElement> IosApps;

  static void register_type(engine::TypeRegistry& types);
};
