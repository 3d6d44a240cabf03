/*
 * Turns pointer movement in screen pixels into a new anchored position for the content, then
 * pushes the content back so it covers the viewport. Pointer events feed the drag methods, which
 * can also be called directly with screen positions. A drag remembers where the pointer and the
 * content started, and each move is computed from that start.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

// Screen pixels per layout unit of the content's parent (where anchoredPosition is measured).
Vec2 pixels_per_unit(const RectTransform& content) {
  const Object* parent = content.object().parent();
  const UiFrame f = parent ? UiLayout::frame_of(*parent) : UiLayout::frame_of(content.object());
  // Absolute values keep a mirrored parent from giving a negative size; the sign of y is handled
  // by the callers.
  return {std::abs(f.scale.x) * f.screen_scale, std::abs(f.scale.y) * f.screen_scale};
}

// How far (screen pixels, + is right or down) the content must move to fill the view: a
// content smaller than the view starts at the view's start edge.
float correction(float content_start, float content_size, float view_start, float view_size) {
  if (content_size <= view_size) return view_start - content_start;
  if (content_start > view_start) return view_start - content_start;
  const float content_end = content_start + content_size, view_end = view_start + view_size;
  // Content from 50 to 470 in a view from 100 to 500 leaves a gap of 30 at the end, so it moves by
  // +30.
  if (content_end < view_end) return view_end - content_end;
  return 0;
}

}  // namespace

Vec2 ScrollRect::pointer() const {
  return game().require<Input>().pointer_position();
}

Rect ScrollRect::viewport_rect() const {
  if (RectTransform* v = viewport.get()) return v->screen_rect();
  return UiLayout::frame_of(object()).screen();
}

void ScrollRect::begin_drag(Vec2 screen_px) {
  RectTransform* c = content.get();
  if (!c || !is_active_and_enabled()) return;
  dragging_ = true;
  start_pointer_ = screen_px;
  start_position_ = c->anchored_position();
}

void ScrollRect::drag_to(Vec2 screen_px) {
  RectTransform* c = content.get();
  if (!dragging_ || !c || !is_active_and_enabled()) return;
  const Vec2 ppu = pixels_per_unit(*c);
  // Measured from the start of the drag, not from the last event, so corrections by the clamp do
  // not add up over a long drag.
  const Vec2 moved = screen_px - start_pointer_;
  Vec2 p = start_position_;
  // Layout space has y up; the screen has y down.
  if (horizontal_ && ppu.x > 0) p.x += moved.x / ppu.x;
  if (vertical_ && ppu.y > 0) p.y -= moved.y / ppu.y;
  // The position is stored before clamping because clamp_content() reads the content's rectangle
  // from the layout.
  c->set_anchored_position(p);
  clamp_content();
}

void ScrollRect::end_drag() {
  dragging_ = false;
}

void ScrollRect::clamp_content() {
  RectTransform* c = content.get();
  if (!c) return;
  const Rect view = viewport_rect();
  const Rect r = c->screen_rect();
  const Vec2 ppu = pixels_per_unit(*c);
  Vec2 p = c->anchored_position();
  // A scale of zero would divide by zero, so such an axis is left alone, as is one switched off.
  if (horizontal_ && ppu.x > 0) p.x += correction(r.x, r.w, view.x, view.w) / ppu.x;
  if (vertical_ && ppu.y > 0) p.y -= correction(r.y, r.h, view.y, view.h) / ppu.y;
  c->set_anchored_position(p);
}

void ScrollRect::on_pointer_down() {
  begin_drag(pointer());
}

void ScrollRect::on_pointer_drag() {
  drag_to(pointer());
}

void ScrollRect::on_pointer_up() {
  end_drag();
}

void ScrollRect::register_type(TypeRegistry& types) {
  types.add<ScrollRect>("ScrollRect")
      .field("content", &ScrollRect::content)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontal", &ScrollRect::horizontal_)
      .field("vertical", &ScrollRect::vertical_);
}

}  // namespace engine
