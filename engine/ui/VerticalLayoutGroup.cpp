/*
 * Stacks children using their size_delta alone, so their scale and anchors do not affect the
 * slots. content_height() and child_rects() both work from layout_children() and must agree on
 * padding and spacing for a fitted group to enclose its children exactly.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Sides run 0 to 3 as left, right, top, bottom; an index beyond the stored values reads as 0.
float VerticalLayoutGroup::padding(int side) const {
  return side >= 0 && side < static_cast<int>(padding_.size()) ? padding_[side] : 0.0f;
}

void VerticalLayoutGroup::set_padding(float left, float right, float top, float bottom) {
  padding_ = {left, right, top, bottom};
}

// Callers use the RectTransform without a null check, relying on this filter.
std::vector<Object*> VerticalLayoutGroup::layout_children() const {
  std::vector<Object*> out;
  for (Object* c : object().children())
    if (c->active_self() && !c->is_destroying() && c->get_component<RectTransform>())
      out.push_back(c);
  return out;
}

float VerticalLayoutGroup::content_height() const {
  float h = padding(2) + padding(3);
  const auto children = layout_children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    h += children[i]->get_component<RectTransform>()->size_delta().y;
    if (i > 0) h += spacing_;
  }
  return h;
}

// Works down from the top edge, while each rectangle's y is its bottom. Heights 40 and 60, spacing
// 10 and padding 5 fill 120: the bottoms land at 75 and 5.
std::vector<Rect> VerticalLayoutGroup::child_rects(Rect own) const {
  std::vector<Rect> out;
  const float left = own.x + padding(0);
  const float inner_w = own.w - padding(0) - padding(1);
  float top = own.y + own.h - padding(2);
  for (Object* c : layout_children()) {
    const Vec2 size = c->get_component<RectTransform>()->size_delta();
    const float w = child_force_expand_width_ ? inner_w : size.x;
    const float x = child_force_expand_width_ ? left : left + (inner_w - w) / 2;
    out.push_back({x, top - size.y, w, size.y});
    top -= size.y + spacing_;
  }
  return out;
}

void VerticalLayoutGroup::register_type(TypeRegistry& types) {
  types.add<VerticalLayoutGroup>("VerticalLayoutGroup")
      .field("spacing", &VerticalLayoutGroup::spacing_)
      .field("padding", &VerticalLayoutGroup::padding_)
      .field("childForceExpandWidth", &VerticalLayoutGroup::child_force_expand_width_)
      .field("fitHeight", &VerticalLayoutGroup::fit_height_);
}

}  // namespace engine
