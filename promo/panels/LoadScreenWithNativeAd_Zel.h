// LoadScreenWithNativeAd_Zel: on the loading-screen variant that carries a native-ad card, the
// part of the usual loading screen that makes room for the card; it hides its object at start.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class LoadScreenWithNativeAd_Zel : public engine::Component {
 public:
  void start() override;
  static void register_type(engine::TypeRegistry& types);
};
