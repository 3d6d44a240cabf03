/*
 * Runs the main menu: counts its starts to time the rate-us panel, and handles the buttons and the
 * back key. Two flags steer the exit popup: `IsExit` arms the back key, and `ispopup` is false
 * while the rate-us panel waits for an answer. The click handlers restore these flags and the
 * privacy button, so a handler that closes a panel must set them too.
 */
#include "shell/menu/Main_Page_Rok.h"
#include "engine/platform/Analytics.h"

#include <string>

#include "ads/config/AssignAdIds_Zel.h"
#include "common/Keys.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/platform/Links.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/OneCall.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "shell/sound/SoundManager.h"

// Static, so the count carries over from one menu component to the next within a game. The first
// start raises it to 1.
engine::PerGame<int32_t> Main_Page_Rok::popup_value{0};

// The back key is unarmed at first; it starts to work once a handler such as `OnclickAccept` or
// `OnclickLater` sets `IsExit`. `Load_PopUp` comes last because it may set `ispopup` back to
// false.
void Main_Page_Rok::start() {
  IsExit = false;
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance) ads->ShowBanner();
  popup_value = popup_value + 1;
  ispopup = true;
  set_privacy_button(true);
  Load_PopUp();
}

void Main_Page_Rok::Load_PopUp() {
  if (popup_value == kRateUsVisit - 1) IsExit = false;
  if (popup_value == kRateUsVisit) {
    Rate_us->set_active(true);
    // Starts the cycle over: the next menu start counts 1 again.
    popup_value = 0;
    ispopup = false;
    IsExit = false;
  }
}

void Main_Page_Rok::update() {
  if (!IsExit) return;
  // Both flags must be true, so the back key cannot raise the exit popup over the rate-us panel.
  if (game().require<engine::Input>().key_down(engine::kKeyBack) && ispopup) {
    set_privacy_button(false);
    scale_exit_popup(1);
  }
}

void Main_Page_Rok::set_privacy_button(bool enabled) {
  privacybtn->set_enabled(enabled);
}

void Main_Page_Rok::scale_exit_popup(float to) {
  engine::Object& popup = *Exit;
  game().require<engine::Tweens>().one_call().scale_to(popup, to, kExitPopupSeconds);
}

// The pointer to member picks which of the ad manager's links to open, read at the moment of the
// click. Without an ad manager the click opens nothing and logs nothing.
void Main_Page_Rok::open_link(std::string AssignAdIds_Zel::*link) {
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance) game().links().open(ads->*link);
}

// Writes the same key that `PrivacyPanel_Zel` reads, so that panel stays hidden from its next
// creation on.
void Main_Page_Rok::accept_privacy_policy() {
  game().settings().set_int(settings_keys::kPrivacyPolicy, 1);
  game().analytics().consent_given(game().clock().real_time());
}

void Main_Page_Rok::OnClickPlaybtn() {
  engine::SceneManager::of(game()).load(kSelectionScene);
  shell::play_click(game());
}

void Main_Page_Rok::OnClickMore_Game() {
  open_link(&AssignAdIds_Zel::moreGames);
  shell::play_click(game());
}

void Main_Page_Rok::OnClickRate_Us() {
  open_link(&AssignAdIds_Zel::ratesusAndroid);
  set_privacy_button(true);
  ispopup = true;
  shell::play_click(game());
}

void Main_Page_Rok::Vist_Web() {
  open_link(&AssignAdIds_Zel::privacypolicy);
  accept_privacy_policy();
  ispopup = true;
  shell::play_click(game());
  IsExit = true;
}

void Main_Page_Rok::OnclickAccept() {
  accept_privacy_policy();
  ispopup = true;
  shell::play_click(game());
  IsExit = true;
}

void Main_Page_Rok::OnclickLater() {
  Rate_us->set_active(false);
  set_privacy_button(true);
  ispopup = true;
  shell::play_click(game());
  IsExit = true;
}

// `ispopup` needs no restoring here: `update` raises the popup only while it is true.
void Main_Page_Rok::OnClickNo() {
  scale_exit_popup(0);
  set_privacy_button(true);
  shell::play_click(game());
  IsExit = true;
}

void Main_Page_Rok::OnClickyes() {
  game().request_quit();
}

void Main_Page_Rok::privacy_policyFunction() {
  open_link(&AssignAdIds_Zel::privacypolicy);
}

void Main_Page_Rok::ClickSound() {
  shell::play_click(game());
}

// The strings are the names scene files use for fields and operations, so renaming one breaks the
// scenes that refer to it. Helpers such as `accept_privacy_policy` are left out and cannot be
// bound to a button.
void Main_Page_Rok::register_type(engine::TypeRegistry& types) {
  types.add<Main_Page_Rok>("Main_Page_Rok")
      .field("Rate_us", &Main_Page_Rok::Rate_us)
      .field("Exit", &Main_Page_Rok::Exit)
      .field("privacybtn", &Main_Page_Rok::privacybtn)
      .op("Load_PopUp", &Main_Page_Rok::Load_PopUp)
      .op("OnClickPlaybtn", &Main_Page_Rok::OnClickPlaybtn)
      .op("OnClickMore_Game", &Main_Page_Rok::OnClickMore_Game)
      .op("OnClickRate_Us", &Main_Page_Rok::OnClickRate_Us)
      .op("Vist_Web", &Main_Page_Rok::Vist_Web)
      .op("OnclickAccept", &Main_Page_Rok::OnclickAccept)
      .op("OnclickLater", &Main_Page_Rok::OnclickLater)
      .op("OnClickNo", &Main_Page_Rok::OnClickNo)
      .op("OnClickyes", &Main_Page_Rok::OnClickyes)
      .op("privacy_policyFunction", &Main_Page_Rok::privacy_policyFunction)
      .op("ClickSound", &Main_Page_Rok::ClickSound);
}
