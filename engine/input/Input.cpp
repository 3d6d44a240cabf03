// Pointer routing and key state. Every hook runs inside the engine's guard so that a failing
// handler costs its own call only, as on a phone.
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Game.h"

namespace engine {

void Input::add_hit_tester(int priority, HitTester tester) {
  // Inserted after every tester of the same priority: equal priorities keep their order.
  auto at = std::upper_bound(testers_.begin(), testers_.end(), priority,
                             [](int p, const Tester& t) { return p < t.priority; });
  testers_.insert(at, Tester{priority, std::move(tester)});
}

Object* Input::hit_test(Vec2 screen_px) const {
  for (const Tester& t : testers_) {
    Object* hit = nullptr;
    game_.guard(nullptr, "Input.hit_test", [&] { hit = t.fn(screen_px); });
    if (hit) return hit;
  }
  return nullptr;
}

std::optional<Vec2> Input::locate(Object& object) const {
  if (!locator_) return std::nullopt;
  std::optional<Vec2> where;
  game_.guard(nullptr, "Input.locate", [&] { where = locator_(object); });
  return where;
}

void Input::queue_pointer_down(Vec2 screen_px) {
  queue_.push_back({Kind::Down, screen_px});
}

void Input::queue_pointer_move(Vec2 screen_px) {
  queue_.push_back({Kind::Move, screen_px});
}

void Input::queue_pointer_up(Vec2 screen_px) {
  queue_.push_back({Kind::Up, screen_px});
}

void Input::queue_pointer_up() {
  queue_.push_back({Kind::UpHere, {}});
}

void Input::queue_key_down(int code) {
  queue_.push_back({Kind::KeyDown, {}, code});
}

void Input::queue_key_up(int code) {
  queue_.push_back({Kind::KeyUp, {}, code});
}

void Input::take_key(int code) {
  down_now_.erase(code);
  held_keys_.erase(code);
}

void Input::set_focus(bool focused) {
  queue_.push_back({Kind::Focus, {}, 0, focused});
}

void Input::input() {
  went_down_ = false;
  went_up_ = false;
  down_now_.clear();
  up_now_.clear();
  // Handlers may queue more events (a focus change, a synthetic tap): those wait a frame.
  std::vector<Event> events;
  events.swap(queue_);
  for (const Event& e : events) apply(e);
  // The frame of the press gets the down only; drags follow from the next frame on.
  if (held_ && press_frame_ < game_.clock().frame()) {
    if (Object* o = pressed_.get()) send(*o, "OnPointerDrag", &Component::on_pointer_drag);
  }
}

void Input::apply(const Event& e) {
  switch (e.kind) {
    case Kind::Down:
      if (held_) release();
      position_ = e.position;
      press(e.position);
      break;
    case Kind::Move:
      position_ = e.position;
      break;
    case Kind::Up:
      position_ = e.position;
      if (held_) release();
      break;
    case Kind::UpHere:
      if (held_) release();
      break;
    case Kind::KeyDown:
      if (held_keys_.insert(e.code).second) down_now_.insert(e.code);
      break;
    case Kind::KeyUp:
      if (held_keys_.erase(e.code) > 0) up_now_.insert(e.code);
      break;
    case Kind::Focus:
      deliver_focus(e.focused);
      break;
  }
}

void Input::press(Vec2 position) {
  held_ = true;
  went_down_ = true;
  press_frame_ = game_.clock().frame();
  Object* hit = hit_test(position);
  pressed_ = hit;
  if (hit) send(*hit, "OnPointerDown", &Component::on_pointer_down);
}

void Input::release() {
  held_ = false;
  went_up_ = true;
  // The press's object hears the release wherever the finger is now, as on a touch screen.
  Object* o = pressed_.get();
  pressed_ = nullptr;
  if (o) send(*o, "OnPointerUp", &Component::on_pointer_up);
}

void Input::deliver_focus(bool focused) {
  focused_ = focused;
  std::vector<Handle> targets;
  game_.world().for_each([&](Object& o) {
    if (!o.active_in_hierarchy() || o.is_destroying()) return;
    for (auto& c : o.components()) targets.push_back(c->handle());
  });
  for (Handle h : targets) {
    auto* c = static_cast<Component*>(game_.handles().get(h));
    if (!c || !c->object().active_in_hierarchy()) continue;
    game_.guard(c, "OnApplicationFocus", [&] { c->on_application_focus(focused); });
  }
}

void Input::send(Object& object, const char* operation, void (Component::*hook)()) {
  object.notify(operation, [&](Component& c) {
    if (c.is_active_and_enabled()) (c.*hook)();
  });
}

}  // namespace engine
