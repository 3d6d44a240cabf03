/*
 * Shows the saved coin total when the scene starts and answers its buttons. A colour choice sets
 * the armor and head sprites from the same position in two lists, and sharing goes to the
 * screenshot service; both end with a click sound.
 */
#include "games/colouring/Color_Controller.h"

#include <algorithm>
#include <string>

#include "ads/config/AssignAdIds_Zel.h"
#include "common/Keys.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "services/share/GeneralScript.h"
#include "shell/sound/SoundManager.h"

void Color_Controller::start() {
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance) ads->ShowBanner();
  instance = this;
  show_coins(game().settings().get_int(settings_keys::kHighsSore, 0));
}

// Changes the text only; the stored balance is left alone.
void Color_Controller::show_coins(int32_t balance) {
  Score_Text->set_text(std::to_string(balance));
}

void Color_Controller::OnClickColorPik(int32_t a) {
  // The shorter list sets the limit, so armor and head change together or not at all: with 5 and 4
  // sprites, choice 5 is ignored.
  const std::size_t choices = std::min(Armor_Sprite.size(), Armor_Spritehead.size());
  // Zero must be caught before the subtraction below, where it would wrap to a huge index.
  if (a < 1 || static_cast<std::size_t>(a) > choices) return;
  const std::size_t i = static_cast<std::size_t>(a) - 1;
  Armor->set_sprite(Armor_Sprite[i]);
  Head->set_sprite(Armor_Spritehead[i]);
  shell::play_click(game());
}

void Color_Controller::OnclickShareImage() {
  GeneralScript::service().TakeScreenShot(nullptr, nullptr);
  shell::play_click(game());
}

void Color_Controller::register_type(engine::TypeRegistry& types) {
  types.add<Color_Controller>("Color_Controller")
      .field("Armor", &Color_Controller::Armor)
      .field("Head", &Color_Controller::Head)
      .field("Armor_Sprite", &Color_Controller::Armor_Sprite)
      .field("Armor_Spritehead", &Color_Controller::Armor_Spritehead)
      .field("Score_Text", &Color_Controller::Score_Text)
      .op("OnClickColorPik", &Color_Controller::OnClickColorPik)
      .op("OnclickShareImage", &Color_Controller::OnclickShareImage);
}
