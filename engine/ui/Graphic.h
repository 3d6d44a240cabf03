// Graphic: what UI components that draw have in common: a colour and whether the pointer can hit
// them (raycastTarget). The UI system draws each graphic in its object's rectangle.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Painter;
class TextRenderer;
template <class T>
class TypeBuilder;

// What a graphic is drawn with: its rectangle on the screen and the tint of a button on it.
struct UiPaint {
  Painter& painter;
  TextRenderer* text;  // null when no text can be drawn
  UiFrame frame;
  Rect screen;
  Color tint{1, 1, 1, 1};
  std::optional<Rect> clip;  // what of the screen shows the object (a scroll list's viewport)

  // Whether `r`, grown by the margins on each side, lies wholly outside the clip (so nothing
  // drawn there can show).
  bool clipped_away(Rect r, float margin_x = 0, float margin_y = 0) const {
    if (!clip) return false;
    const Rect& c = *clip;
    return r.x - margin_x >= c.x + c.w || c.x >= r.x + r.w + margin_x ||
           r.y - margin_y >= c.y + c.h || c.y >= r.y + r.h + margin_y;
  }
};

inline Color multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }
  bool raycast_target() const { return raycast_target_; }
  void set_raycast_target(bool on) { raycast_target_ = on; }

  virtual void draw(UiPaint& paint) = 0;

 protected:
  template <class T>
  static TypeBuilder<T>& graphic_fields(TypeBuilder<T>& b) {
    return b.field("color", static_cast<Color T::*>(&Graphic::color_))
        .field("raycastTarget", static_cast<bool T::*>(&Graphic::raycast_target_));
  }

  Color color_;
  bool raycast_target_ = true;
};

}  // namespace engine
