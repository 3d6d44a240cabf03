// MainMenuButtons_Zel: the template's service buttons of the main menu. Shows the consent panel
// until it has been closed once ("privacy" 1), answers the back key by closing the open panel
// or by opening the rate-us panel (the exit panel while "rateus" is non-zero), quits, and opens
// the publisher's more-games, rate-us and privacy pages.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

class AssignAdIds_Zel;

class MainMenuButtons_Zel : public engine::Component {
 public:
  static constexpr const char* kGuardLocation = "function not set";

  engine::Ref<engine::Object> ExistPanel;
  engine::Ref<engine::Object> RateUs;
  engine::Ref<engine::Object> GDPRPanel;

  void start() override;
  void update() override;

  void ClosePanel();
  void CloseGDPRPanel();
  void ExitApplication();
  void MoreGames();
  void RateUsLink();
  void PrivacyPolicyLink();

  static void register_type(engine::TypeRegistry& types);

 private:
  void on_back_key();
  // The rate-us or exit panel is on the screen, whoever opened it.
  bool panel_showing() const;
  void open_link(std::string AssignAdIds_Zel::*link);

  // A panel opened by this component is showing.
  bool ispanel = false;
};
