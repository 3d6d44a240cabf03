// Main_Page_Rok: the main menu. Play opens "Selection"; the link buttons open the ad manager's
// more-games, rate-us and privacy-policy addresses; the menu shows its own rate-us panel on every
// fourth visit of a run, and the back key grows the exit popup, but only once one of the arming
// buttons (privacy accept or visit-website, rate-us later, exit no) has been pressed.
#pragma once

#include <cstdint>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/PerGame.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Object;
class TypeRegistry;
}  // namespace engine

class AssignAdIds_Zel;

class Main_Page_Rok : public engine::Component {
 public:
  static constexpr const char* kSelectionScene = "Selection";
  static constexpr int32_t kRateUsVisit = 4;
  static constexpr float kExitPopupSeconds = 1;

  // Main-menu visits since the last rate-us panel, for the whole run (never stored).
  static engine::PerGame<int32_t> popup_value;

  engine::Ref<engine::Object> Rate_us;
  engine::Ref<engine::Object> Exit;
  // Written in scene data as the privacy button's object; the load checks it has a Button.
  engine::Ref<engine::Button> privacybtn;

  // The back key may open the exit popup (false while the menu's rate-us panel is up).
  bool ispopup = true;
  // The back key is armed.
  bool IsExit = false;

  void start() override;
  void update() override;

  // The rate-us check run when the menu starts.
  void Load_PopUp();

  void OnClickPlaybtn();
  void OnClickMore_Game();
  void OnClickRate_Us();
  void Vist_Web();
  void OnclickAccept();
  void OnclickLater();
  void OnClickNo();
  void OnClickyes();
  void privacy_policyFunction();
  void ClickSound();

  static void register_type(engine::TypeRegistry& types);

 private:
  void set_privacy_button(bool enabled);
  void scale_exit_popup(float to);
  // Opens one of the ad manager's links; a menu opened without the manager has none to open.
  void open_link(std::string AssignAdIds_Zel::*link);
  void accept_privacy_policy();
};
