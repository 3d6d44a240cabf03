/*
 * Works out how many screen pixels one reference unit covers, and registers the canvas fields for
 * scene data.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"

namespace engine {

float Canvas::scale_factor(Vec2 screen) const {
  // Zero or negative sizes have no usable ratio or logarithm.
  if (reference_resolution_.x <= 0 || reference_resolution_.y <= 0 || screen.x <= 0 ||
      screen.y <= 0)
    return 1;
  // Blending in log space keeps a 2x-wide, 0.5x-tall screen at scale 1 for match 0.5.
  const float log_w = std::log2(screen.x / reference_resolution_.x);
  const float log_h = std::log2(screen.y / reference_resolution_.y);
  const float m = std::clamp(match_, 0.0f, 1.0f);
  // Reference 1280x720 on a 2560x720 screen gives log_w 1 and log_h 0; match 0.5 yields 2^0.5,
  // about 1.41.
  return std::exp2(log_w + (log_h - log_w) * m);
}

void Canvas::register_type(TypeRegistry& types) {
  types.add<Canvas>("Canvas")
      .field("referenceResolution", &Canvas::reference_resolution_)
      .field("matchWidthOrHeight", &Canvas::match_)
      .field("sortingOrder", &Canvas::sorting_order_);
}

}  // namespace engine
