/*
 * Builds and clears the rows of the more-apps list by cloning _itemPrefab under the object that
 * carries _fitter. Both references must be set, and the template needs an ItemView, or AddItem
 * throws.
 */
#include "promo/panels/MoreAppsScrollController.h"

#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "promo/panels/ItemView.h"

void MoreAppsScrollController::AddItem(const ItemContainer& itemData) {
  engine::Object& content = _fitter->object();
  engine::Object& row = game().world().clone(*_itemPrefab);
  row.set_parent(&content, true);
  row.set_local_scale({1, 1, 1});
  ItemView* view = row.get_component<ItemView>();
  if (!view) throw std::runtime_error(_itemPrefab->name() + ": the row template has no ItemView");
  if (itemData.btnAction) view->btn->add_listener(itemData.btnAction);
  view->appName->set_text(itemData.appName);
  // A loader wins over a ready sprite, so sprite is ignored whenever both are given.
  if (itemData.loadSprite)
    view->icon->set_sprite_source(itemData.loadSprite);
  else
    view->icon->set_sprite(itemData.sprite);
  ++_itemCount;
}

void MoreAppsScrollController::ClearList() {
  // The count drops at once though the old rows last until the frame ends: clearing three rows and
  // adding one gives a count of 1 while four children still exist.
  _itemCount = 0;
  for (engine::Object* child : _fitter->object().children()) game().world().destroy(*child);
}

void MoreAppsScrollController::register_type(engine::TypeRegistry& types) {
  types.add<MoreAppsScrollController>("MoreAppsScrollController")
      .field("_itemPrefab", &MoreAppsScrollController::_itemPrefab)
      .field("_fitter", &MoreAppsScrollController::_fitter)
      .op<void>("ClearList", &MoreAppsScrollController::ClearList);
}
