/*
 * Enters the engagement components in the game's type registry and sets the launch state of
 * analytics. The two functions share nothing but the game: one works on its types, the other
 * carries the stored privacy answer over to the analytics service.
 */
#include "services/Register.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/SettingsStore.h"

#include "common/Keys.h"
#include "engine/core/Game.h"
#include "services/analytics/DisableLogs.h"
#include "services/analytics/GAEvents.h"
#include "services/analytics/SendAnalyticsDetails.h"
#include "services/analytics/StartGameAnalytics.h"
#include "services/notifications/SendNotificationScript.h"
#include "services/popups/MainMenuButtons_Zel.h"
#include "services/popups/NamedObjectCall.h"
#include "services/popups/PopupHandler_Zel.h"
#include "services/popups/PrivacyPanel_Zel.h"
#include "services/popups/RateUsCheckObj.h"

void register_engagement_types(engine::Game& game) {
  engine::TypeRegistry& types = game.types();
  // Registering a type again would replace the record that loaded scenes' fields point at.
  if (types.find("PopupHandler_Zel")) return;
  // The check above looks for this one name on behalf of the whole list, so these types have to be
  // registered together.
  PopupHandler_Zel::register_type(types);
  RateUsCheckObj::register_type(types);
  PrivacyPanel_Zel::register_type(types);
  MainMenuButtons_Zel::register_type(types);
  NamedObjectCall::register_type(types);
  SendAnalyticsDetails::register_type(types);
  GAEvents::register_type(types);
  StartGameAnalytics::register_type(types);
  DisableLogs::register_type(types);
  SendNotificationScript::register_type(types);
}

void restore_engagement_state(engine::Game& game) {
  game.analytics().hold_until_consent();
  // The hold is already in place here, so a stored value other than 1 leaves analytics held.
  if (game.settings().get_int(settings_keys::kPrivacyPolicy) == 1)
    game.analytics().consent_given(game.clock().real_time());
}
