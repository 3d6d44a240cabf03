// headEffect: rocks its object about z for ever, from 1 degree below its starting angle to 1
// degree above it and back, 0.7 s each way.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class headEffect : public engine::Component {
 public:
  void start() override;

  static void register_type(engine::TypeRegistry& types);
};
