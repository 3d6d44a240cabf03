// RateUsCheckObj: the five-star rating panel. One to three stars open the suggestion box, whose
// send and close buttons thank the player; four or five stars open the store page and thank the
// player. Either way "AppRate" becomes 1, and a second of game time after the thanks the panel
// resets its stars and hides itself.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {
class Button;
class Object;
class TypeRegistry;
}  // namespace engine

class RateUsCheckObj : public engine::Component {
 public:
  static constexpr int32_t kStars = 5;
  // Stars below this index ask for a suggestion; the others open the store page.
  static constexpr int32_t kFirstStoreStar = 3;
  static constexpr double kThanksSeconds = 1;
  static constexpr float kTweenSeconds = 0.2f;

  // The lit star images, left to right.
  std::vector<engine::Ref<engine::Object>> SelectedStars_Img;
  std::vector<engine::Ref<engine::Button>> All_StarsBtn;
  engine::Ref<engine::Object> SuggestionBox;
  engine::Ref<engine::Object> ThankYou_Text;

  // i = 0 to 4, left to right.
  void StarClick(int32_t i);
  void PostClick();
  void CrossRAteUSClick();
  engine::Routine<> ThanksShow();

  void on_disable() override;

  static void register_type(engine::TypeRegistry& types);

 private:
  void thank_after_suggestion(const char* operation);
  void show_thanks(float delay);
  // Stars tappable and dark again, thanks hidden: how the panel must look when it next opens.
  void reset_stars_and_thanks();

  bool thanking_ = false;
};
