// ShowCrossPromotion_Zel: shows or hides one promotion object on request; reached through the
// class-wide `instance` (the test panel's ShowPromotion). The object starts hidden.
#pragma once

#include "engine/core/ClassInstance.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

class ShowCrossPromotion_Zel : public engine::Component {
 public:
  static constexpr const char* kInstanceName = "ShowCrossPromotion_Zel";
  static inline engine::ClassInstance<ShowCrossPromotion_Zel> instance;

  engine::Ref<engine::Object> promo;

  void awake() override;
  void ShowCrossPromo();
  void HideCrossPromo();

  static void register_type(engine::TypeRegistry& types);
};
