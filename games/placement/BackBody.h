// BackBody: whitens a body sprite whenever the object of the same name touches this one; the
// body of a robot outline turns from its hint tint to plain white as the matching piece
// arrives. It fires on every such contact, not only the first.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

class BackBody : public engine::Component {
 public:
  engine::Ref<engine::Object> body;

  void on_trigger_enter_2d(engine::Object& other) override;

  static void register_type(engine::TypeRegistry& types);
};
