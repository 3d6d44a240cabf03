/*
 * Answers where a UI object lies by asking UiLayout for its frame at each call, so nothing is
 * cached here, and registers the layout fields.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UiLayout.h"

namespace engine {

Rect RectTransform::screen_rect() const {
  return UiLayout::frame_of(object()).screen();
}

// Takes the frame's own rectangle, before conversion to screen pixels.
Vec2 RectTransform::rect_size() const {
  const Rect r = UiLayout::frame_of(object()).rect;
  return {r.w, r.h};
}

void RectTransform::register_type(TypeRegistry& types) {
  types.add<RectTransform>("RectTransform")
      .field("anchorMin", &RectTransform::anchor_min_)
      .field("anchorMax", &RectTransform::anchor_max_)
      .field("pivot", &RectTransform::pivot_)
      .field("anchoredPosition", &RectTransform::anchored_position_)
      .field("sizeDelta", &RectTransform::size_delta_);
}

}  // namespace engine
