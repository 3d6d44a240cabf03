// GrownUpsCorner: the menu's one small button for parents. What is for them (rating, the
// publisher's games and pages, the privacy policy) sits on a panel that opens only after the
// grown-ups' check, so nothing on a child's first screen leads out of the game or to a promotion.
// Where the configuration leaves links ungated (the tests' own), the panel opens at once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

class GrownUpsCorner : public engine::Component {
 public:
  // What the check says it opens.
  static constexpr const char* kGateText = "the grown-ups' corner";

  engine::Ref<engine::Object> Panel;

  void Open();
  void Close();

  static void register_type(engine::TypeRegistry& types);
};
