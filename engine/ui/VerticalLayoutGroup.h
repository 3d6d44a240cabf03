// VerticalLayoutGroup: stacks the active children with a RectTransform from the top down, each
// as tall as its sizeDelta.y, with spacing between them and padding around; by default they are
// stretched to the group's inner width and the group grows to the height of its contents, which
// is what a scrolling list's content needs.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Object;
class TypeRegistry;

class VerticalLayoutGroup : public Component {
 public:
  float spacing() const { return spacing_; }
  void set_spacing(float s) { spacing_ = s; }
  // left, right, top, bottom.
  float padding(int side) const;
  void set_padding(float left, float right, float top, float bottom);
  bool child_force_expand_width() const { return child_force_expand_width_; }
  bool fit_height() const { return fit_height_; }

  // The children it places, in order.
  std::vector<Object*> layout_children() const;
  // The height of the stacked children with spacing and padding.
  float content_height() const;
  // Rectangles of layout_children(), inside `own` (this group's rectangle, y up).
  std::vector<Rect> child_rects(Rect own) const;

  static void register_type(TypeRegistry& types);

 private:
  float spacing_ = 0;
  std::vector<float> padding_{0, 0, 0, 0};
  bool child_force_expand_width_ = true;
  bool fit_height_ = true;
};

}  // namespace engine
