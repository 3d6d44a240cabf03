// RectTransform: a UI object's rectangle relative to its parent's. The anchors (0..1 across the
// parent) give a point or an area; the pivot (0..1 across this rectangle) sits anchoredPosition
// reference units from the anchor point; sizeDelta is the size beyond the anchor area. A UI
// object's transform position, when set, moves the rectangle further by that many units, and its
// scale scales the rectangle and everything in it about the pivot.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class TypeRegistry;

class RectTransform : public Component {
 public:
  Vec2 anchor_min() const { return anchor_min_; }
  void set_anchor_min(Vec2 a) { anchor_min_ = a; }
  Vec2 anchor_max() const { return anchor_max_; }
  void set_anchor_max(Vec2 a) { anchor_max_ = a; }
  Vec2 pivot() const { return pivot_; }
  void set_pivot(Vec2 p) { pivot_ = p; }
  Vec2 anchored_position() const { return anchored_position_; }
  void set_anchored_position(Vec2 p) { anchored_position_ = p; }
  Vec2 size_delta() const { return size_delta_; }
  void set_size_delta(Vec2 s) { size_delta_ = s; }

  // On the screen, in pixels (origin top-left, y down). Outside a canvas: the rectangle laid out
  // on a screen-sized canvas of reference 1280 x 720.
  Rect screen_rect() const;
  // Width and height in reference units, as laid out now.
  Vec2 rect_size() const;

  static void register_type(TypeRegistry& types);

 private:
  Vec2 anchor_min_{0.5f, 0.5f};
  Vec2 anchor_max_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchored_position_;
  Vec2 size_delta_{100, 100};
};

}  // namespace engine
