// Input: the pointer as one finger, and keys. Events are queued (by the window loop from SDL, or
// by a script) and applied in the input phase of the next frame, where the pointer is routed to
// the object under it through the hit testers that the UI and physics modules register.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Component;
class Game;
class Object;

// The device's back key; Escape on a desktop keyboard. Other codes are SDL key codes.
inline constexpr int kKeyBack = 27;

class Input final : public Subsystem {
 public:
  static constexpr ServiceInfo kService{"engine::Input", "engine::install_input(game)"};

  // Answers the object under a screen point (pixels, origin top-left, y down), or null.
  using HitTester = std::function<Object*(Vec2 screen_px)>;
  // Where an object is on the screen (its world position through the main camera, or the
  // centre of its rectangle); empty when it is not on the screen.
  using Locator = std::function<std::optional<Vec2>(Object&)>;

  explicit Input(Game& game) : game_(game) {}

  // Lower priorities are asked first (UI 0, 2D colliders 10); the first object wins. Testers of
  // equal priority are asked in the order they were added.
  void add_hit_tester(int priority, HitTester tester);
  Object* hit_test(Vec2 screen_px) const;

  void set_locator(Locator locator) { locator_ = std::move(locator); }
  bool has_locator() const { return static_cast<bool>(locator_); }
  std::optional<Vec2> locate(Object& object) const;

  // Queued; applied in order in the next input phase. A down while the pointer is already held
  // releases the first press before starting the second: there is only one finger.
  void queue_pointer_down(Vec2 screen_px);
  void queue_pointer_move(Vec2 screen_px);
  void queue_pointer_up(Vec2 screen_px);
  void queue_pointer_up();  // where the pointer is
  void queue_key_down(int code);
  void queue_key_up(int code);
  // Sends on_application_focus to every component of every active object, in hierarchy order.
  void set_focus(bool focused);

  Vec2 pointer_position() const { return position_; }
  bool pointer_held() const { return held_; }
  // The pointer went down / up in this frame's input phase.
  bool pointer_went_down() const { return went_down_; }
  bool pointer_went_up() const { return went_up_; }
  // The object that took the current press; null when none did or it is gone.
  Object* pressed_object() const { return pressed_.get(); }

  // A key went down / up in this frame (true for exactly one frame); held between the two.
  bool key_down(int code) const { return down_now_.contains(code); }
  bool key_up(int code) const { return up_now_.contains(code); }
  bool key_held(int code) const { return held_keys_.contains(code); }
  // The press of `code` was acted on (the back key clicked a back button): for the rest of the
  // frame it is not down, and its release is not reported, so nothing else acts on it as well.
  void take_key(int code);

  bool focused() const { return focused_; }

  // Whether the window shows the system cursor; the window loop applies it.
  bool cursor_visible() const { return cursor_visible_; }
  void set_cursor_visible(bool visible) { cursor_visible_ = visible; }

  void input() override;

 private:
  enum class Kind : uint8_t { Down, Move, Up, UpHere, KeyDown, KeyUp, Focus };
  struct Event {
    Kind kind;
    Vec2 position;
    int code = 0;
    bool focused = false;
  };
  struct Tester {
    int priority;
    HitTester fn;
  };

  void apply(const Event& e);
  void press(Vec2 position);
  void release();
  void deliver_focus(bool focused);
  // Runs `hook` on every enabled component of `object`, each inside the engine's guard.
  void send(Object& object, const char* operation, void (Component::*hook)());

  Game& game_;
  std::vector<Tester> testers_;
  Locator locator_;
  std::vector<Event> queue_;

  Vec2 position_;
  bool held_ = false;
  bool went_down_ = false;
  bool went_up_ = false;
  int64_t press_frame_ = -1;
  Ref<Object> pressed_;

  std::set<int> down_now_;
  std::set<int> up_now_;
  std::set<int> held_keys_;
  bool focused_ = true;
  bool cursor_visible_ = true;
};

}  // namespace engine
