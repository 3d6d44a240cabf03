// StartGameAnalytics: a placeholder the scene data may carry; it does nothing.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class StartGameAnalytics : public engine::Component {
 public:
  static void register_type(engine::TypeRegistry& types);
};
