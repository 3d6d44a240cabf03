/*
 * Lowers a cover's opacity by one step per call and caps everything beneath it to match. Progress
 * lives in the cover's own alpha, so repeated calls make up the fade.
 */
#include "games/phases/CoverFade.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace phases {

namespace {

void hold_below(engine::Object& object, float alpha) {
  for (engine::Object* child : object.children()) {
    for (engine::Graphic* g : child->get_components<engine::Graphic>()) {
      engine::Color c = g->color();
      // The minimum leaves fainter graphics alone: under a cap of 0.6, an alpha of 0.9 drops to
      // 0.6 but 0.3 stays.
      c.a = std::min(c.a, alpha);
      g->set_color(c);
    }
    hold_below(*child, alpha);
  }
}

}  // namespace

void fade_cover(engine::Image& cover, float by) {
  const float alpha = cover.color().a - by;
  cover.set_color({1, 1, 1, alpha});
  hold_below(cover.object(), std::max(alpha, 0.0f));
}

}  // namespace phases
