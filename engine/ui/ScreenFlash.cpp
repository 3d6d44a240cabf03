/*
 * Fades a white rectangle by the real time since the latest flash; a cut hides it until the next
 * one.
 */
#include "engine/ui/ScreenFlash.h"

#include "engine/core/Game.h"
#include "engine/render/Painter.h"

namespace engine {

void ScreenFlash::flash() {
  flashes_.push_back(game_.clock().real_time());
  cut_ = false;
}

void ScreenFlash::cut() {
  cut_ = true;
}

float ScreenFlash::alpha() const {
  if (flashes_.empty() || cut_) return 0;
  const double since = game_.clock().real_time() - flashes_.back();
  if (since < 0 || since >= kSeconds) return 0;
  // Linear fade: 0.25 s in, half of kSeconds, gives 0.85 * 0.5 = 0.425.
  return kStartAlpha * static_cast<float>(1 - since / kSeconds);
}

void ScreenFlash::draw(Painter& painter) const {
  const float a = alpha();
  if (a <= 0) return;
  const Vec2 size = painter.size();
  painter.fill_rect({0, 0, size.x, size.y}, {1, 1, 1, a});
}

}  // namespace engine
