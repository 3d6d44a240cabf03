#include "shell/selection/Level_Lock.h"

#include "common/CoinDisplay.h"
#include "common/Keys.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toasts.h"
#include "shell/settings/Coins.h"

void Level_Lock::start() {
  price_valid();  // reported once, when the scene starts
  if (bought())
    SetBtnTrue();
  else
    SetBtnFalse();
}

bool Level_Lock::bought() const {
  return game().settings().get_int(object().name(), 0) == kBought;
}

engine::Component::RefusedValue Level_Lock::refused_value() const {
  if (_CoinToUnlock >= 0) return {};
  return {"_CoinToUnlock", "_CoinToUnlock " + std::to_string(_CoinToUnlock) +
                               " is negative; the lock stays closed instead of giving coins"};
}

bool Level_Lock::price_valid() {
  const RefusedValue refused = refused_value();
  if (refused.field.empty()) return true;
  if (!price_reported_) {
    price_reported_ = true;
    game().log().error("Level_Lock " + object().path() + ": " + refused.problem);
  }
  return false;
}

void Level_Lock::set_parent_button(bool enabled) {
  if (engine::Object* parent = object().parent())
    if (auto* button = parent->get_component<engine::Button>()) button->set_enabled(enabled);
}

void Level_Lock::SetBtnFalse() {
  set_parent_button(false);
}

void Level_Lock::SetBtnTrue() {
  if (!bought() && !game().settings().set_int(object().name(), kBought)) {
    tell_not_saved();
    return;
  }
  open_lock();
}

void Level_Lock::open_lock() {
  set_parent_button(true);
  game().world().destroy(object());
}

void Level_Lock::tell_not_saved() {
  game().log().info("Level_Lock " + object().path() + ": " + kNotSaved);
  game().require<engine::Toasts>().show(kNotSaved, true);
}

void Level_Lock::OnClick_Lock() {
  // A lock of the same name may have been bought on this screen already; paying again for an
  // item that is open would only take the child's coins.
  if (bought()) {
    open_lock();
    return;
  }
  if (!price_valid()) return;
  engine::SettingsStore& store = game().settings();
  const int32_t balance = store.get_int(settings_keys::kHighsSore, 0);
  if (balance < _CoinToUnlock) {
    game().log().info(kNotEnoughCoin);
    // Both: the popup for the child, the toast as the phone's own word. The toast sits at the
    // top middle of the screen, clear of the popup and of every button.
    if (engine::Object* popup = Popup.get()) popup->set_active(true);
    game().require<engine::Toasts>().show(kNotEnoughCoin, false);
    return;
  }
  const int32_t left = coins::changed_balance(balance, -static_cast<int64_t>(_CoinToUnlock));
  // Both or neither: a store that keeps only one of them either took coins for nothing or gave
  // the item away, and the screen would show something the next start does not.
  if (!store.commit(engine::SettingsStore::Batch()
                        .set_int(object().name(), kBought)
                        .set_int(settings_keys::kHighsSore, left))) {
    tell_not_saved();
    return;
  }
  refresh_coin_displays(left);
  open_lock();
}

void Level_Lock::refresh_coin_displays(int32_t balance) {
  // Whatever shows coins in this scene; a display that cannot show them must not keep the
  // purchase from being recorded, so its failure is logged and the unlock goes on.
  for (CoinDisplay* display : game().world().find_components<CoinDisplay>()) {
    game().guard(dynamic_cast<engine::Component*>(display), "show_coins",
                 [&] { display->show_coins(balance); });
  }
}

void Level_Lock::register_type(engine::TypeRegistry& types) {
  types.add<Level_Lock>("Level_Lock")
      .field("_CoinToUnlock", &Level_Lock::_CoinToUnlock)
      .field("Popup", &Level_Lock::Popup)
      .op("OnClick_Lock", &Level_Lock::OnClick_Lock)
      .op("SetBtnTrue", &Level_Lock::SetBtnTrue)
      .op("SetBtnFalse", &Level_Lock::SetBtnFalse);
}
