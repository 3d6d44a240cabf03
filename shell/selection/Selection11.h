// Selection11: the selection screen. When it starts it asks the ad manager for the banner and
// shows the stored coin balance; coin locks refresh the number after a purchase.
#pragma once

#include "common/CoinDisplay.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class TypeRegistry;
}  // namespace engine

class Selection11 : public engine::Component, public CoinDisplay {
 public:
  engine::Ref<engine::Text> Score_Text;

  void start() override;
  void show_coins(int32_t balance) override;

  static void register_type(engine::TypeRegistry& types);
};
