/*
 * Publishes itself as the class-wide instance in awake() and hides the promo object there, so a
 * caller going through the instance finds it hidden until ShowCrossPromo() switches it on.
 */
#include "promo/panels/ShowCrossPromotion_Zel.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

void ShowCrossPromotion_Zel::awake() {
  instance = this;
  promo->set_active(false);
}

void ShowCrossPromotion_Zel::ShowCrossPromo() {
  promo->set_active(true);
}

void ShowCrossPromotion_Zel::HideCrossPromo() {
  promo->set_active(false);
}

void ShowCrossPromotion_Zel::register_type(engine::TypeRegistry& types) {
  types.add<ShowCrossPromotion_Zel>("ShowCrossPromotion_Zel")
      .field("promo", &ShowCrossPromotion_Zel::promo)
      .op("ShowCrossPromo", &ShowCrossPromotion_Zel::ShowCrossPromo)
      .op("HideCrossPromo", &ShowCrossPromotion_Zel::HideCrossPromo);
}
