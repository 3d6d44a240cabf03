// Level_Lock: a coin lock laid over a button (it is the button's child). Until bought, the button
// is disabled; a tap with enough coins takes the price from the balance, refreshes the coin
// displays of the open scene, records the purchase under the lock object's own name and removes
// the lock for good. Locks with the same name share one purchase.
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
  static constexpr int32_t kBought = 1;

  int32_t _CoinToUnlock = 100;
  engine::Ref<engine::Object> Popup;

  void start() override;

  void OnClick_Lock();
  // Unlock: enable the parent's button, record the purchase, remove the lock.
  void SetBtnTrue();
  // Lock: disable the parent's button; the lock stays over it.
  void SetBtnFalse();

  static void register_type(engine::TypeRegistry& types);

 private:
  bool bought() const;
  void set_parent_button(bool enabled);
  void refresh_coin_displays(int32_t balance);
};
