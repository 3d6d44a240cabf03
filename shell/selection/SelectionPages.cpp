/*
 * Turns pages by activating one object of the list and remembering its index in last_page, which
 * start reads back through Show.
 */
#include "shell/selection/SelectionPages.h"

#include <string>

#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

engine::PerGame<int32_t> SelectionPages::last_page{0};

void SelectionPages::start() {
  const int32_t page = last_page;
  // The remembered index may not fit this list: with 3 pages, 5 falls back to 0. An empty list
  // still reaches Show, which logs and returns.
  Show(page >= 0 && page < static_cast<int32_t>(Pages.size()) ? page : 0);
}

void SelectionPages::Show(int32_t page) {
  if (page < 0 || page >= static_cast<int32_t>(Pages.size())) {
    game().log().warning("SelectionPages: no page " + std::to_string(page));
    return;
  }
  for (std::size_t i = 0; i < Pages.size(); ++i)
    engine::ref_at(Pages, i, "Pages").set_active(static_cast<int32_t>(i) == page);
  // A refused page returns earlier and leaves the remembered one unchanged.
  last_page = page;
}

void SelectionPages::register_type(engine::TypeRegistry& types) {
  types.add<SelectionPages>("SelectionPages")
      .field("Pages", &SelectionPages::Pages)
      .op("Show", &SelectionPages::Show)
      .op("Forget", &SelectionPages::Forget);
}
