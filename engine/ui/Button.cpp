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
  if (!on) pressed_ = false;
}

int Button::add_listener(std::function<void()> listener) {
  const int id = next_listener_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Button::remove_listener(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Button::remove_all_listeners() {
  listeners_.clear();
}

void Button::click() {
  on_click_.invoke();
  // A listener may add or remove listeners: run the ones there now that are still there.
  std::vector<int> ids;
  for (auto& [id, fn] : listeners_) ids.push_back(id);
  for (int id : ids) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [id](const auto& l) { return l.first == id; });
    if (it == listeners_.end()) continue;
    auto fn = it->second;
    game().guard(this, "onClick", fn);
  }
}

Color Button::tint() const {
  if (!interactable_) return disabled_color_;
  if (pressed_ && !scrolling_ && pointer_inside()) return pressed_color_;
  return normal_color_;
}

Vec2 Button::pointer() const {
  if (auto* input = game().subsystem<Input>()) return input->pointer_position();
  return down_at_;
}

bool Button::pointer_inside() const {
  const Vec2 at = pointer();
  if (UiLayout::frame_of(object()).screen().contains(at)) return true;
  // Parts that hang outside the frame (a card's name pill) hand their presses to the button in
  // the hit test, so a release on them is a release on the button.
  auto* input = game().subsystem<Input>();
  return input && input->hit_test(at) == &object();
}

ScrollRect* Button::scroll_parent() const {
  for (Object* o = object().parent(); o; o = o->parent())
    if (auto* s = o->get_component<ScrollRect>()) return s;
  return nullptr;
}

void Button::on_pointer_down() {
  pressed_ = interactable_;
  scrolling_ = false;
  down_at_ = pointer();
}

void Button::on_pointer_drag() {
  if (!pressed_) return;
  ScrollRect* list = scroll_parent();
  if (!list || !list->is_active_and_enabled()) return;
  const Vec2 at = pointer();
  if (!scrolling_ && (at - down_at_).length() < kDragThreshold) return;
  if (!scrolling_) {
    scrolling_ = true;
    list->begin_drag(down_at_);
  }
  list->drag_to(at);
}

void Button::on_pointer_up() {
  const bool was_pressed = pressed_;
  pressed_ = false;
  if (scrolling_) {
    scrolling_ = false;
    if (ScrollRect* list = scroll_parent()) list->end_drag();
    return;
  }
  if (was_pressed && interactable_ && is_active_and_enabled() && pointer_inside()) click();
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
