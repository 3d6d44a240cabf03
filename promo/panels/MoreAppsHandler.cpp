/*
 * Fills the more-apps list first with the fixed rows, then with rows from the feed's descriptor.
 * start() adds the fixed rows, then opens the cache if a config file exists and checks for updates
 * if not. updateUI walks the descriptor, suspending at each fetch, and clears the old rows on
 * reaching the first entry that has a picture. With SplashLoadCrossPromotion set, updateUI fetches
 * pictures and leaves the list alone.
 */
#include "promo/panels/MoreAppsHandler.h"

#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/time/Waits.h"
#include "promo/descriptor/FeedCache.h"
#include "promo/panels/ItemLoader.h"
#include "promo/panels/MoreAppsScrollController.h"
#include "promo/panels/PromoFeedLinks.h"

using Tarnwick::MoreAppsPage::Utils;

engine::PerGame<bool> MoreAppsHandler::_updatesChecked{false};

void MoreAppsHandler::start() {
  configFileUrl = promo::PromoFeedLinks::of(game()).more_apps;
  loadStaticItems();
  if (Utils::ConfigFileExists(game())) {
    open_cache();
  } else {
    checkForUpdates();
  }
  if (logOn) log_info("MoreAppsPage: data path: " + Utils::GetSettingsFilePath(game()));
}

void MoreAppsHandler::loadStaticItems() {
  ItemLoader* loader = object().get_component<ItemLoader>();
  if (!loader) return;
  auto* list = object().get_component<MoreAppsScrollController>();
  for (const ItemElement& app : loader->AndroidApps) {
    if (app.AppId == own_package_id()) continue;
    if (list) list->AddItem({app.AppIcon, app.AppName, getBtnAction(app.AppId)});
  }
  start_routine(drop_loader(), "loadStaticItems");
}

engine::Routine<> MoreAppsHandler::drop_loader() {
  co_await engine::wait_seconds(kLoaderLifetime);
  // Looked up afresh, since the component may have gone during the wait; afterwards
  // loadStaticItems finds no loader and adds nothing.
  if (ItemLoader* loader = object().get_component<ItemLoader>()) game().world().destroy(*loader);
}

engine::Routine<> MoreAppsHandler::updateMoreAppsPage(std::string responseJson) {
  return apply_descriptor(std::move(responseJson));
}

engine::Routine<> MoreAppsHandler::updateUI(bool forceReplace) {
  if (!_currentDesc) {
    log_error("MoreAppsPage: desciptor is NULL");
    co_return;
  }
  auto* list = object().get_component<MoreAppsScrollController>();
  bool cleared = false;
  const auto desc = _currentDesc;
  for (int i = 0; i < desc->AppsCount; ++i) {
    // A failed fetch skips just this entry; if every fetch fails, the rows already listed stay.
    if (forceReplace || !promo::file_exists(picture_file(i)))
      if (!co_await fetch_picture(i)) continue;
    if (SplashLoadCrossPromotion) continue;
    // The fixed rows (or an earlier pass's rows) go only once a feed row is ready to replace them.
    if (!cleared) {
      if (list) list->ClearList();
      cleared = true;
    }
    // Row and picture numbers can differ: if entry 1 is the running app, entry 2 becomes the
    // second row but still loads picture 2, hence the captured i.
    const promo::AppItem& item = desc->Items[i];
    if (item.Id && *item.Id == own_package_id()) continue;
    if (list)
      list->AddItem({nullptr, item.AppTitle.value_or(""), getBtnAction(item.Id.value_or("")),
                     [&game = game(), i] { return Utils::GetSprite(game, i); }});
  }
  // A pass with forceReplace set does not start another check from here.
  if (!SplashLoadCrossPromotion && !forceReplace && !_updatesChecked) checkForUpdates();
}

void MoreAppsHandler::register_type(engine::TypeRegistry& types) {
  auto b = types.add<MoreAppsHandler>("MoreAppsHandler");
  register_feed_fields(b);
  b.op<void>("checkForUpdates", &MoreAppsHandler::checkForUpdates)
      .op<void>("loadConfig", &MoreAppsHandler::loadConfig)
      .op("loadStaticItems", &MoreAppsHandler::loadStaticItems);
}
