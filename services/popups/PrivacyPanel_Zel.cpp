/*
 * Decides at creation, from the stored acceptance, whether the policy panel shows or stays hidden.
 * Both the stored acceptance and the accept button end in `report_acceptance`, which releases the
 * analytics queue and then fires the scene event, at most once per component. Each operation runs
 * inside `run_guarded`, so a standard exception becomes a report and the menu carries on.
 */
#include "services/popups/PrivacyPanel_Zel.h"
#include "engine/platform/Analytics.h"

#include <stdexcept>

#include "ads/config/AdsInitilizer.h"
#include "ads/config/AssignAdIds_Zel.h"
#include "common/Keys.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Links.h"
#include "engine/platform/SettingsStore.h"
#include "services/popups/TemplateGuard.h"

void PrivacyPanel_Zel::awake() {
  ShowPolicy();
}

void PrivacyPanel_Zel::ShowPolicy() {
  run_guarded(game(), operation_location("PrivacyPanel_Zel", "ShowPolicy"), [&] {
    // Starting the networks (CallAdsNow, bound to the acceptance) clears it again, so a child's
    // requests stay non-personalised.
    AdsInitilizer::PersonlizedAds = true;
    // Any stored value other than 1 counts as not accepted and brings the panel up.
    if (game().settings().get_int(settings_keys::kPrivacyPolicy) == 1) {
      report_acceptance();
      PPPanel->set_active(false);
    } else {
      PPPanel->set_active(true);
    }
  });
}

void PrivacyPanel_Zel::AcceptOurPrivacyPolicy() {
  run_guarded(game(), operation_location("PrivacyPanel_Zel", "AcceptOurPrivacyPolicy"), [&] {
    // Reported before it is stored: an exception here skips the next two lines and leaves the
    // panel up. `reported_` is set by then, so a second press goes straight on to storing and
    // hiding.
    report_acceptance();
    game().settings().set_int(settings_keys::kPrivacyPolicy, 1);
    PPPanel->set_active(false);
  });
}

// Reading the policy changes neither the setting nor the panel, unlike `Main_Page_Rok::Vist_Web`,
// which also stores the acceptance.
void PrivacyPanel_Zel::VisitWebsite() {
  run_guarded(game(), operation_location("PrivacyPanel_Zel", "VisitWebsite"), [&] {
    AssignAdIds_Zel* ads = AssignAdIds_Zel::instance;
    if (!ads) throw std::runtime_error("no AssignAdIds_Zel to take the privacypolicy link from");
    game().links().open(ads->privacypolicy);
  });
}

void PrivacyPanel_Zel::report_acceptance() {
  if (reported_) return;
  // Set before the calls below, so a listener that leads back here cannot report twice.
  reported_ = true;
  // Events waited for this, kept in the queue; from now on they go out.
  game().analytics().consent_given(game().clock().real_time());
  OnAcceptPolicy.invoke();
}

void PrivacyPanel_Zel::register_type(engine::TypeRegistry& types) {
  types.add<PrivacyPanel_Zel>("PrivacyPanel_Zel")
      .field("PPPanel", &PrivacyPanel_Zel::PPPanel)
      .field("OnAcceptPolicy", &PrivacyPanel_Zel::OnAcceptPolicy)
      .op("ShowPolicy", &PrivacyPanel_Zel::ShowPolicy)
      .op("VisitWebsite", &PrivacyPanel_Zel::VisitWebsite)
      .op("AcceptOurPrivacyPolicy", &PrivacyPanel_Zel::AcceptOurPrivacyPolicy);
}
