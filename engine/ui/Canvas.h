// Canvas: the root of a screen-space user interface, drawn over the world. Its children are laid
// out in reference units: the canvas covers the screen and is scaled from its reference
// resolution, matching the width, the height or a blend of both (matchWidthOrHeight 0..1).
// Canvases draw by sortingOrder (higher on top); a canvas inside another is part of the outer one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class TypeRegistry;

class Canvas : public Component {
 public:
  Canvas() { list_while_live(typeid(Canvas)); }

  Vec2 reference_resolution() const { return reference_resolution_; }
  void set_reference_resolution(Vec2 r) { reference_resolution_ = r; }
  float match_width_or_height() const { return match_; }
  void set_match_width_or_height(float m) { match_ = m; }
  int sorting_order() const { return sorting_order_; }
  void set_sorting_order(int order) { sorting_order_ = order; }

  // Screen pixels per reference unit on a screen of `screen` pixels.
  float scale_factor(Vec2 screen) const;

  static void register_type(TypeRegistry& types);

 private:
  Vec2 reference_resolution_{1280, 720};
  float match_ = 0;
  int32_t sorting_order_ = 0;
};

}  // namespace engine
