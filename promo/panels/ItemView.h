// ItemView: one row of the more-apps list: the app's icon, its name and a button to its page.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
class TypeRegistry;
}  // namespace engine

class ItemView : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> appName;
  engine::Ref<engine::Button> btn;

  static void register_type(engine::TypeRegistry& types);
};
