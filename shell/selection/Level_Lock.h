// Level_Lock: a coin lock laid over a button (it is the button's child). Until bought, the button
// is disabled; a tap with enough coins stores the purchase under the lock object's own name and
// the reduced balance in one transaction, refreshes the coin displays of the open scene and
// removes the lock for good. Locks with the same name share one purchase. Too few coins show the
// lock's popup, or a toast where it has none. A purchase the store refuses changes nothing on the
// screen: the lock stays, the coins stay, a toast says so.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

class Level_Lock : public engine::Component {
 public:
  static constexpr const char* kNotEnoughCoin = "Not Enough Coin";
  static constexpr const char* kNotSaved = "Purchase not saved, your coins are kept";
  static constexpr int32_t kBought = 1;

  int32_t _CoinToUnlock = 100;
  engine::Ref<engine::Object> Popup;

  void start() override;

  void OnClick_Lock();
  // Unlock: record the purchase (unless it is stored already), enable the parent's button,
  // remove the lock. Nothing opens when the store refuses the record.
  void SetBtnTrue();
  // Lock: disable the parent's button; the lock stays over it.
  void SetBtnFalse();

  static void register_type(engine::TypeRegistry& types);

 private:
  bool bought() const;
  // A negative price would pay the child for an unlock; such a lock never opens for coins.
  bool price_valid();
  RefusedValue refused_value() const override;
  void open_lock();
  void tell_not_saved();
  void set_parent_button(bool enabled);
  void refresh_coin_displays(int32_t balance);

  bool price_reported_ = false;
};
