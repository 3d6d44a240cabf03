// ScrollRect: a scrolling list. Dragging moves its content (a RectTransform, usually with a
// VerticalLayoutGroup) along the enabled axes, kept so the content never leaves a gap at the
// start or end of the viewport (its own rectangle, or "viewport" when set). Its descendants are
// clipped to the viewport. Disabled, it ignores drags.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;
class TypeRegistry;

class ScrollRect : public Component {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;

  bool horizontal() const { return horizontal_; }
  void set_horizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void set_vertical(bool on) { vertical_ = on; }

  // A drag by screen pixels, as the pointer moves; ignored while disabled.
  void begin_drag(Vec2 screen_px);
  void drag_to(Vec2 screen_px);
  void end_drag();
  bool dragging() const { return dragging_; }
  // The viewport's rectangle on the screen.
  Rect viewport_rect() const;
  // Moves the content back inside the limits (after its size changed, say).
  void clamp_content();

  void on_pointer_down() override;
  void on_pointer_drag() override;
  void on_pointer_up() override;
  void on_disable() override { dragging_ = false; }

  static void register_type(TypeRegistry& types);

 private:
  Vec2 pointer() const;

  bool horizontal_ = true;
  bool vertical_ = true;
  bool dragging_ = false;
  Vec2 start_pointer_;
  Vec2 start_position_;
};

}  // namespace engine
