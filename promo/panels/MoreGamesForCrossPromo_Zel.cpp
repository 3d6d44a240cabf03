/*
 * Cycles the button's pictures while its object is active and opens the store address held by
 * AssignAdIds_Zel when pressed. Each enable restarts at the first picture; with no pictures the
 * parent is hidden instead.
 */
#include "promo/panels/MoreGamesForCrossPromo_Zel.h"

#include "ads/config/AssignAdIds_Zel.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Links.h"
#include "engine/time/Waits.h"
#include "engine/ui/RawImage.h"

void MoreGamesForCrossPromo_Zel::hide_parent() {
  // An object being destroyed leaves its parent's active state alone.
  if (object().is_destroying()) return;
  engine::Object* parent = object().parent();
  (parent ? parent : &object())->set_active(false);
}

void MoreGamesForCrossPromo_Zel::on_enable() {
  if (moreImages.empty()) {
    game().log().error("More images has no texture in MoreGamesForCrossPromo_Zel");
    hide_parent();
    return;
  }
  index_ = 0;
  rawImage->set_texture(moreImages[0]);
  start_routine(slideshow(), "slideshow");
}

engine::Routine<> MoreGamesForCrossPromo_Zel::slideshow() {
  while (object().active_in_hierarchy()) {
    co_await engine::wait_realtime(kSlideSeconds);
    // Wraps to the start: with three pictures, index 2 gives 3 % 3 = 0. The modulo needs a
    // non-empty list, which on_enable checks before starting the routine.
    index_ = (index_ + 1) % static_cast<int>(moreImages.size());
    rawImage->set_texture(moreImages[index_]);
  }
}

// Disabling this object also deactivates its parent, so showing the button again means activating
// the parent too.
void MoreGamesForCrossPromo_Zel::on_disable() {
  hide_parent();
}

void MoreGamesForCrossPromo_Zel::MoreGames() {
  if (AssignAdIds_Zel* ads = AssignAdIds_Zel::instance) game().links().open(ads->moreGames);
}

void MoreGamesForCrossPromo_Zel::register_type(engine::TypeRegistry& types) {
  types.add<MoreGamesForCrossPromo_Zel>("MoreGamesForCrossPromo_Zel")
      .field("moreImages", &MoreGamesForCrossPromo_Zel::moreImages)
      .field("rawImage", &MoreGamesForCrossPromo_Zel::rawImage)
      .op("MoreGames", &MoreGamesForCrossPromo_Zel::MoreGames);
}
