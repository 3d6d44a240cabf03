// Color_Controller: the colouring scene. Colour buttons swap the robot's armor and head for the
// prepared pair of the chosen colour, the share button hands a screenshot to the screenshot
// service, and the coin total is shown (coin locks of the scene refresh it after a purchase).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/CoinDisplay.h"
#include "engine/core/ClassInstance.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
class Text;
class TypeRegistry;
}  // namespace engine

class Color_Controller : public engine::Component, public CoinDisplay {
 public:
  static constexpr const char* kInstanceName = "Color_Controller";
  // The controller of the open scene: set when one starts.
  static inline engine::ClassInstance<Color_Controller> instance;

  engine::Ref<engine::SpriteRenderer> Armor;
  engine::Ref<engine::SpriteRenderer> Head;
  // Choice 1 first; the two lists run in step.
  std::vector<std::shared_ptr<engine::Sprite>> Armor_Sprite;
  std::vector<std::shared_ptr<engine::Sprite>> Armor_Spritehead;
  engine::Ref<engine::Text> Score_Text;

  void start() override;
  void show_coins(int32_t balance) override;

  // `a` is the 1-based colour choice; a choice the lists do not have changes nothing and is
  // silent.
  void OnClickColorPik(int32_t a);
  void OnclickShareImage();

  static void register_type(engine::TypeRegistry& types);
};
