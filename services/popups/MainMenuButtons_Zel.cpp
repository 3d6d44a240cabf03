#include "services/popups/MainMenuButtons_Zel.h"

#include "ads/config/AssignAdIds_Zel.h"
#include "common/Keys.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/platform/Links.h"
#include "engine/platform/SettingsStore.h"
#include "services/popups/TemplateGuard.h"

void MainMenuButtons_Zel::start() {
  run_guarded(game(), kGuardLocation, [&] {
    if (game().settings().get_int(settings_keys::kPrivacy) != 0) return;
    GDPRPanel->set_active(true);
    ispanel = true;
  });
}

void MainMenuButtons_Zel::update() {
  if (game().require<engine::Input>().key_up(engine::kKeyBack)) on_back_key();
}

void MainMenuButtons_Zel::on_back_key() {
  // A rate-us popup that the scheduler or the menu opened closes on the back key too; otherwise
  // the first press would only reopen what is already there.
  if (ispanel || panel_showing()) {
    ClosePanel();
    return;
  }
  ispanel = true;
  // Nothing writes "rateus"; read alone, it left the exit panel unreachable and asked a player
  // who had already rated to rate again. The rating flow's own record, "AppRate", is what the
  // choice means: a player who has rated is offered the way out.
  engine::SettingsStore& store = game().settings();
  if (store.get_int(settings_keys::kRateUs) != 0 || store.get_int(settings_keys::kAppRate) == 1)
    ExistPanel->set_active(true);
  else
    RateUs->set_active(true);
}

// Visibility is taken from the whole hierarchy, so an active panel under a hidden parent does not
// count. An unset Ref counts as not showing.
bool MainMenuButtons_Zel::panel_showing() const {
  return (RateUs && RateUs->active_in_hierarchy()) ||
         (ExistPanel && ExistPanel->active_in_hierarchy());
}

void MainMenuButtons_Zel::ClosePanel() {
  run_guarded(game(), kGuardLocation, [&] {
    RateUs->set_active(false);
    ExistPanel->set_active(false);
    ispanel = false;
  });
}

void MainMenuButtons_Zel::CloseGDPRPanel() {
  run_guarded(game(), kGuardLocation, [&] {
    // Stored before the panel is touched, so trouble with hiding it cannot lose the answer.
    game().settings().set_int(settings_keys::kPrivacy, 1);
    GDPRPanel->set_active(false);
  });
}

void MainMenuButtons_Zel::ExitApplication() {
  game().request_quit();
}

// The caller passes a pointer to the member that holds the address, so the test for a missing ad
// manager stands in one place; ads->*link reads that member at the time of the call.
void MainMenuButtons_Zel::open_link(std::string AssignAdIds_Zel::*link) {
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance)
    game().links().open(ads->*link);
  else
    game().log().warning("MainMenuButtons_Zel: no AssignAdIds_Zel, so no link to open");
}

void MainMenuButtons_Zel::MoreGames() {
  open_link(&AssignAdIds_Zel::moreGames);
}

void MainMenuButtons_Zel::RateUsLink() {
  open_link(&AssignAdIds_Zel::rates_us);
}

void MainMenuButtons_Zel::PrivacyPolicyLink() {
  open_link(&AssignAdIds_Zel::privacypolicy);
}

void MainMenuButtons_Zel::register_type(engine::TypeRegistry& types) {
  types.add<MainMenuButtons_Zel>("MainMenuButtons_Zel")
      .field("ExistPanel", &MainMenuButtons_Zel::ExistPanel)
      .field("RateUs", &MainMenuButtons_Zel::RateUs)
      .field("GDPRPanel", &MainMenuButtons_Zel::GDPRPanel)
      .op("ClosePanel", &MainMenuButtons_Zel::ClosePanel)
      .op("CloseGDPRPanel", &MainMenuButtons_Zel::CloseGDPRPanel)
      .op("ExitApplication", &MainMenuButtons_Zel::ExitApplication)
      .op("MoreGames", &MainMenuButtons_Zel::MoreGames)
      .op("RateUsLink", &MainMenuButtons_Zel::RateUsLink)
      .op("PrivacyPolicyLink", &MainMenuButtons_Zel::PrivacyPolicyLink);
}
