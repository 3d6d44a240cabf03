// Button: clicks when the pointer goes down and comes up inside it while it is enabled and
// interactable. A click runs the onClick event of the scene data, then the listeners added at run
// time. A button marked `backKey` (a scene's back button) is also clicked by the device's back key
// while a player could tap it (see UiSystem::input). The button tints the graphics of its own
// object: darker while pressed, faded while not interactable. Dragged inside a scroll list, it
// scrolls the list instead of clicking. A button that appears while a finger is held (a panel
// popping up under a child who is still playing) takes no press for a moment.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneEvent.h"
#include "engine/platform/ListenerList.h"

namespace engine {

class ScrollRect;
class TypeRegistry;

class Button : public Component {
 public:
  // How far (screen pixels) the pointer may move before a press becomes a scroll.
  static constexpr float kDragThreshold = 10;
  // Real seconds for which a button that appeared under a held finger ignores presses: the
  // finger's next tap was meant for the game behind it.
  static constexpr double kAppearGuard = 0.5;

  bool interactable() const { return interactable_; }
  // Whether the back key (Escape) clicks this button.
  bool back_key() const { return back_key_; }
  void set_back_key(bool on) { back_key_ = on; }
  void set_interactable(bool on);
  SceneEvent& on_click() { return on_click_; }
  const SceneEvent& on_click() const { return on_click_; }

  ListenerToken add_listener(std::function<void()> listener) {
    return listeners_.add(std::move(listener));
  }
  void remove_listener(ListenerToken token) { listeners_.remove(token); }
  void remove_all_listeners() { listeners_.clear(); }
  std::size_t listener_count() const { return listeners_.size(); }

  // Runs the click as if the player had pressed the button (no checks).
  void click();
  bool pressed() const { return pressed_; }
  // The tint for this object's graphics now.
  Color tint() const;

  void on_pointer_down() override;
  void on_pointer_drag() override;
  void on_pointer_up() override;
  void on_enable() override;
  void on_disable() override;

  void write_state(nlohmann::json& out) const override;
  static void register_type(TypeRegistry& types);

 private:
  Vec2 pointer() const;
  bool pointer_inside() const;
  ScrollRect* scroll_parent() const;

  bool interactable_ = true;
  bool back_key_ = false;
  SceneEvent on_click_;
  Color normal_color_{1, 1, 1, 1};
  Color pressed_color_{0.78f, 0.78f, 0.78f, 1};
  Color disabled_color_{0.78f, 0.78f, 0.78f, 0.5f};
  ListenerList<> listeners_;
  bool pressed_ = false;
  bool scrolling_ = false;
  Vec2 down_at_;
  double guarded_until_ = -1;  // real time
};

}  // namespace engine
