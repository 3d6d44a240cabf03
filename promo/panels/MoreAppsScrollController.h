// MoreAppsScrollController: the rows of the more-apps list. Each row is a clone of the row
// template placed under the scroll content, whose layout stacks the rows and grows with them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Object;
class TypeRegistry;
class VerticalLayoutGroup;
}  // namespace engine

// What one row shows.
struct ItemContainer {
  std::shared_ptr<engine::Sprite> sprite;
  std::string appName;
  std::function<void()> btnAction;
  // Instead of `sprite`: the row's picture, made when the row first shows in the list.
  std::function<std::shared_ptr<engine::Sprite>()> loadSprite{};
};

class MoreAppsScrollController : public engine::Component {
 public:
  engine::Ref<engine::Object> _itemPrefab;
  engine::Ref<engine::VerticalLayoutGroup> _fitter;
  int32_t _itemCount = 0;

  // A row after the existing ones.
  void AddItem(const ItemContainer& itemData);
  // Every row goes (at the end of the frame); rows added afterwards stay.
  void ClearList();
  int32_t ItemCount() const { return _itemCount; }

  static void register_type(engine::TypeRegistry& types);
};
