// UiSystem: draws every canvas over the world (by sortingOrder, then hierarchy order; parents
// before children; scroll lists clip their contents) and answers which UI object is under the
// pointer, which is the input module's first hit tester. It also owns the text renderer, and turns
// the back key into a click of the scene's back button.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/TextRenderer.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Button;
class Canvas;
class Game;
class Object;
class Painter;

class UiSystem final : public Subsystem {
 public:
  static constexpr ServiceInfo kService{"engine::UiSystem", "engine::install_ui(game)"};

  explicit UiSystem(Game& game);
  ~UiSystem() override;

  // Outermost canvases on active objects, in draw order.
  std::vector<Canvas*> canvases() const;

  // The topmost UI object under a screen point whose graphic is a pointer target (an Image or
  // RawImage with raycastTarget, a Text with raycastTarget, or a Button), or null. When that
  // object has only drawing and layout components, the nearest ancestor in the canvas with a
  // component of another kind (a Button, a ScrollRect, a game behaviour) takes the press. When
  // the point is outside that ancestor's own rectangle (a name pill hanging below a card), the
  // press goes to what a press on the ancestor's middle reaches: the ancestor, or an overlay of
  // its own laid over it (a lock).
  Object* hit_test(Vec2 screen_px) const;
  // The centre of a UI object's rectangle, or a world object's screen position through the main
  // camera; empty for a world object when there is no camera.
  std::optional<Vec2> locate(Object& object) const;

  void draw(Painter& painter);
  // The back key (Escape) went down this frame: click the `backKey` button that a tap could reach
  // now (active, enabled, interactable, its centre not covered by a popup or another overlay).
  // The first such button in hierarchy order takes it; with none, the key does nothing here.
  void input() override;
  TextRenderer& text_renderer() { return text_; }

 private:
  struct Hit {
    Object* object = nullptr;
    bool handed_up = false;  // a passive object's ancestor took the press
  };
  Hit target_at(Vec2 screen_px) const;
  struct Visit {
    Object* object;
    UiFrame frame;
    Rect screen;
    std::optional<Rect> clip;
  };
  void walk(const Canvas& canvas, Vec2 screen, const std::function<void(const Visit&)>& fn) const;
  void visit(Object& o, const UiFrame& frame, std::optional<Rect> clip,
             const std::function<void(const Visit&)>& fn) const;
  Vec2 screen_size() const;
  bool reachable(Button& button) const;

  Game& game_;
  TextRenderer text_;
  // Live canvases in hierarchy order, kept until one joins or leaves or the hierarchy changes.
  mutable std::vector<Canvas*> live_canvases_;
  mutable OrderStamp canvases_stamp_;
};

}  // namespace engine
