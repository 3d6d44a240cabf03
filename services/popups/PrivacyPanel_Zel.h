// PrivacyPanel_Zel: the privacy-policy panel. Shown when the component is created until the
// policy has been accepted once ("PrivacyPolicy" 1); from then on it stays hidden and reports the
// acceptance to the scene (`OnAcceptPolicy`, which starts the ad networks) at every creation.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

class PrivacyPanel_Zel : public engine::Component {
 public:
  engine::Ref<engine::Object> PPPanel;
  engine::SceneEvent OnAcceptPolicy;

  void awake() override;

  void ShowPolicy();
  void VisitWebsite();
  void AcceptOurPrivacyPolicy();

  static void register_type(engine::TypeRegistry& types);

 private:
  // The acceptance is reported once per creation, however often the button is pressed.
  void report_acceptance();

  bool reported_ = false;
};
