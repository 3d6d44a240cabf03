/*
 * Binds a row's icon, label and button by name, so that scene data can wire the template.
 */
#include "promo/panels/ItemView.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void ItemView::register_type(engine::TypeRegistry& types) {
  types.add<ItemView>("ItemView")
      .field("icon", &ItemView::icon)
      .field("appName", &ItemView::appName)
      .field("btn", &ItemView::btn);
}
