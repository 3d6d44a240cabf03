/*
 * Takes the rating panel from a star tap to the thanks and back to its resting state. A tap stores
 * the rating and locks the stars, then leads either to the suggestion box or straight to the store
 * and the thanks; the box's two buttons join the same thanks. `thanking_` is true from the start
 * of the thanks until the reset, which runs once, either from the `ThanksShow` routine or from
 * `on_disable` when the panel closes first.
 */
#include "services/popups/RateUsCheckObj.h"

#include <stdexcept>
#include <string>

#include "ads/config/AssignAdIds_Zel.h"
#include "common/Keys.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Links.h"
#include "engine/platform/SettingsStore.h"
#include "engine/time/Waits.h"
#include "engine/tween/OneCall.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "services/popups/TemplateGuard.h"

namespace {

// `delay` is the wait before the tween, `time` its length; both are in seconds.
void scale_to(engine::Game& game, engine::Object& target, float value, float time, float delay) {
  game.require<engine::Tweens>().one_call().scale_to(target, value, time, delay);
}

}  // namespace

void RateUsCheckObj::StarClick(int32_t i) {
  const std::string where = operation_location("RateUsCheckObj", "StarClick");
  run_guarded(game(), where, [&] {
    // Checked before anything changes, so a wrong index from a scene binding is reported and the
    // stars stay tappable. The cast in the loop below relies on it, as a negative `i` would turn
    // into a huge unsigned number.
    if (i < 0 || i >= kStars)
      throw std::out_of_range("star " + std::to_string(i) + " is not one of 0 to 4");
    // Stored before any panel object is touched, so the rating is kept even if a later step
    // throws.
    game().settings().set_int(settings_keys::kAppRate, 1);
    for (auto& star : All_StarsBtn) star->set_interactable(false);
    // Lights the tapped star and those to its left: `i` = 3 lights images 0 to 3, four stars. The
    // size check covers a scene that lists fewer images.
    for (std::size_t k = 0; k < SelectedStars_Img.size() && k <= static_cast<std::size_t>(i); ++k)
      SelectedStars_Img[k]->set_active(true);
    // With `kFirstStoreStar` = 3, `i` = 2 (three stars) opens the box and `i` = 3 (four stars)
    // goes on to the store. `thanking_` stays false while the box is open, so closing the panel
    // then does not run the reset in `on_disable`.
    if (i < kFirstStoreStar) {
      SuggestionBox->set_active(true);
      scale_to(game(), *SuggestionBox, 1, kTweenSeconds, 0.3f);
      return;
    }
    game().log().info("RatesUs Link");
    if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance)
      game().links().open(ads->rates_us);
    else
      game().log().warning("RateUsCheckObj: no AssignAdIds_Zel, so no rates_us link to open");
    // Thanked and closed whatever else is missing: the stars are no longer tappable.
    thanking_ = true;
    start_routine(ThanksShow(), "RateUsCheckObj.ThanksShow");
    // The text is full size after 0.5 + 0.2 = 0.7 s, within the one second that `ThanksShow`
    // waits. A longer delay must keep the sum below `kThanksSeconds`.
    show_thanks(0.5f);
  });
}

void RateUsCheckObj::PostClick() {
  thank_after_suggestion("PostClick");
}

void RateUsCheckObj::CrossRAteUSClick() {
  thank_after_suggestion("CrossRAteUSClick");
}

// Shared by the send and close buttons; `operation` serves only to name the pressed one in a
// failure report.
void RateUsCheckObj::thank_after_suggestion(const char* operation) {
  run_guarded(game(), operation_location("RateUsCheckObj", operation), [&] {
    thanking_ = true;
    start_routine(ThanksShow(), "RateUsCheckObj.ThanksShow");
    SuggestionBox->set_active(false);
    scale_to(game(), *SuggestionBox, 0, kTweenSeconds, 0.3f);
    show_thanks(0.2f);
  });
}

void RateUsCheckObj::show_thanks(float delay) {
  ThankYou_Text->set_active(true);
  scale_to(game(), *ThankYou_Text, 1, kTweenSeconds, delay);
}

engine::Routine<> RateUsCheckObj::ThanksShow() {
  co_await engine::wait_seconds(kThanksSeconds);
  run_guarded(game(), operation_location("RateUsCheckObj", "ThanksShow"),
              [&] { reset_stars_and_thanks(); });
  // Outside the guard, so the panel closes even when the reset has failed. `thanking_` is false by
  // now, so `on_disable` does not reset a second time.
  object().set_active(false);
}

void RateUsCheckObj::on_disable() {
  // Closed during the thanks (the back key, a scene change): the routine stops with the panel,
  // so the reset happens here or the stars would stay untappable the next time it opens.
  if (!thanking_) return;
  run_guarded(game(), operation_location("RateUsCheckObj", "OnDisable"),
              [&] { reset_stars_and_thanks(); });
}

// Clears the flag first, so a failure further down cannot lead to a second reset. The stars come
// before the thanks text, so they are already tappable if the text is the part that fails. Entries
// that are gone are skipped, as this can run while the scene is closing.
void RateUsCheckObj::reset_stars_and_thanks() {
  thanking_ = false;
  for (auto& star : All_StarsBtn)
    if (star) star->set_interactable(true);
  for (auto& image : SelectedStars_Img)
    if (image) image->set_active(false);
  engine::Object& thanks = *ThankYou_Text;
  thanks.set_active(false);
  scale_to(game(), thanks, 0, kTweenSeconds, 0);
}

void RateUsCheckObj::register_type(engine::TypeRegistry& types) {
  types.add<RateUsCheckObj>("RateUsCheckObj")
      .field("SelectedStars_Img", &RateUsCheckObj::SelectedStars_Img)
      .field("All_StarsBtn", &RateUsCheckObj::All_StarsBtn)
      .field("SuggestionBox", &RateUsCheckObj::SuggestionBox)
      .field("ThankYou_Text", &RateUsCheckObj::ThankYou_Text)
      .op("StarClick", &RateUsCheckObj::StarClick)
      .op("PostClick", &RateUsCheckObj::PostClick)
      .op("CrossRAteUSClick", &RateUsCheckObj::CrossRAteUSClick)
      .op("ThanksShow", &RateUsCheckObj::ThanksShow);
}
