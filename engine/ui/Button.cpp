/*
 * Turns pointer events into either a click or a scroll of the list around the button. Pointer down
 * records the press and where it began, a drag may turn it into a scroll, and pointer up ends that
 * scroll or clicks. pressed_ and scrolling_ carry the gesture between these calls, and tint()
 * reads them too.
 */
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiLayout.h"

namespace engine {

void Button::set_interactable(bool on) {
  interactable_ = on;
  // scrolling_ stays set, so the release still ends a scroll already under way.
  if (!on) pressed_ = false;
}

void Button::click() {
  on_click_.invoke();
  // Each listener is guarded alone: one that throws leaves the others to run.
  listeners_.each([this](const auto& listener) { game().guard(this, "onClick", listener); });
}

Color Button::tint() const {
  if (!interactable_) return disabled_color_;
  if (pressed_ && !scrolling_ && pointer_inside()) return pressed_color_;
  return normal_color_;
}

Vec2 Button::pointer() const {
  return game().require<Input>().pointer_position();
}

bool Button::pointer_inside() const {
  const Vec2 at = pointer();
  if (UiLayout::frame_of(object()).screen().contains(at)) return true;
  // Parts that hang outside the frame (a card's name pill) hand their presses to the button in
  // the hit test, so a release on them is a release on the button.
  return game().require<Input>().hit_test(at) == &object();
}

ScrollRect* Button::scroll_parent() const {
  // Starts at the parent and stops at the nearest list, so in nested lists the inner one scrolls.
  for (Object* o = object().parent(); o; o = o->parent())
    if (auto* s = o->get_component<ScrollRect>()) return s;
  return nullptr;
}

void Button::on_pointer_down() {
  pressed_ = interactable_ && game().clock().real_time() >= guarded_until_;
  scrolling_ = false;
  down_at_ = pointer();
}

void Button::on_pointer_drag() {
  if (!pressed_) return;
  ScrollRect* list = scroll_parent();
  if (!list || !list->is_active_and_enabled()) return;
  const Vec2 at = pointer();
  // A move of (6, 7) pixels, about 9.2 long, is still a press; (6, 8), exactly 10, starts the
  // scroll.
  if (!scrolling_ && (at - down_at_).length() < kDragThreshold) return;
  if (!scrolling_) {
    scrolling_ = true;
    list->begin_drag(down_at_);
  }
  list->drag_to(at);
}

void Button::on_pointer_up() {
  const bool was_pressed = pressed_;
  // Cleared before click() runs, so listeners already see pressed() as false.
  pressed_ = false;
  if (scrolling_) {
    scrolling_ = false;
    if (ScrollRect* list = scroll_parent()) list->end_drag();
    return;
  }
  if (was_pressed && interactable_ && is_active_and_enabled() && pointer_inside()) click();
}

void Button::on_enable() {
  const Input* input = game().subsystem<Input>();
  // Enabled at real time 12.0 under a held pointer, the button ignores presses that begin before
  // 12.5.
  if (input && input->pointer_held()) guarded_until_ = game().clock().real_time() + kAppearGuard;
}

void Button::on_disable() {
  pressed_ = false;
  scrolling_ = false;
}

void Button::write_state(nlohmann::json& out) const {
  out["interactable"] = interactable_;
}

void Button::register_type(TypeRegistry& types) {
  types.add<Button>("Button")
      .field("interactable", &Button::interactable_)
      .field("onClick", &Button::on_click_)
      .field("backKey", &Button::back_key_)
      .field("normalColor", &Button::normal_color_)
      .field("pressedColor", &Button::pressed_color_)
      .field("disabledColor", &Button::disabled_color_);
}

}  // namespace engine
