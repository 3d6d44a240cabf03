// UiLayout: where each UI object's rectangle is, computed from its canvas down. Nothing here
// needs a drawn frame, so hit testing, locators and scripts see the same layout the screen shows.
// Layout space is in reference units with y up; each object's frame also carries the scaling of
// it and its ancestors (about their pivots) and the canvas's scale onto the screen.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Object;

struct UiFrame {
  Rect rect;          // the object's rectangle in its parent's layout space (y up)
  Vec2 offset{0, 0};  // layout space -> canvas units: offset + scale * p
  Vec2 scale{1, 1};
  float screen_scale = 1;  // screen pixels per canvas unit
  float screen_height = 720;

  Vec2 to_screen(Vec2 layout) const;
  // `rect` on the screen, in pixels (origin top-left, y down).
  Rect screen() const;
  // Screen pixels per layout unit, vertically (what a font size is measured in).
  float pixels_per_unit() const;
};

class UiLayout {
 public:
  // The outermost canvas above (or on) `object`; null when it is not in a canvas.
  static Canvas* canvas_of(const Object& object);
  // The whole-screen frame of a canvas.
  static UiFrame root(const Canvas& canvas, Vec2 screen);
  // Frames of the children of the object framed by `parent` (all of them, active or not).
  static std::vector<std::pair<Object*, UiFrame>> children(const Object& parent_object,
                                                           const UiFrame& parent);
  // One object's frame, from its canvas down (or from a default screen-sized canvas).
  static UiFrame frame_of(const Object& object);
  // The logical screen size of the object's game (1280 x 720 without a renderer).
  static Vec2 screen_size(const Object& object);

 private:
  static UiFrame place(const Object& child, const UiFrame& parent, Rect area, bool stacked);
};

}  // namespace engine
