/*
 * Makes both app lists fillable from scene data by field name.
 */
#include "promo/panels/ItemLoader.h"

void ItemLoader::register_type(engine::TypeRegistry& types) {
  types.add<ItemLoader>("ItemLoader")
      .field("AndroidApps", &ItemLoader::AndroidApps)
      .field("IosApps", &ItemLoader::IosApps);
}
