// SelectionPages: the selection screen's pages of cards, one shown at a time. The page a child
// last turned to is kept for the run, so coming back from a game shows the cards it was picked
// from; leaving for the menu forgets it, and Play starts again on the first page.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/PerGame.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
class TypeRegistry;
}  // namespace engine

class SelectionPages : public engine::Component {
 public:
  // The page shown when the screen opens (never stored: a new run, or a new game, starts on the
  // first page).
  static engine::PerGame<int32_t> last_page;

  std::vector<engine::Ref<engine::Object>> Pages;

  void start() override;
  // Shows page `page` (0 is the first) and hides the others; a page that is not there is ignored.
  void Show(int32_t page);
  void Forget() { last_page = 0; }

  static void register_type(engine::TypeRegistry& types);
};
