// Which drawn parts of a scene stick out of what the player sees: the main camera's view (or, for
// user-interface images, the screen) with a band at the bottom kept for a banner. For tests of
// scenes that move their content around or lay controls out near the edges.
#pragma once

#include <string>

#include "engine/core/Game.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace test {

// AdMob's adaptive banner takes the bottom 90 of the 720 logical pixels.
constexpr float kBannerShare = 90.0f / 720;

// The names (with their vertical extent) of the shown sprites under `root` (a path prefix such
// as "/Robot/") that leave the camera's view or reach into the bottom `bottom_share` of it; empty
// when all are inside.
// Whether `inner` reaches past any side of `outer` (touching a side is inside).
inline bool sticks_out(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.x < outer.x || inner.y < outer.y || inner.x + inner.w > outer.x + outer.w ||
         inner.y + inner.h > outer.y + outer.h;
}

// Whether two rectangles share more than an edge.
inline bool overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Where the main camera draws a sprite, in screen pixels (origin top-left, y down), so that it
// compares with the user interface's screen rectangles.
inline engine::Rect sprite_on_screen(engine::Game& game, const engine::SpriteRenderer& sprite) {
  const engine::Camera* camera = engine::Camera::main(game);
  if (!camera) return {};
  const engine::Rect view = camera->view_rect();
  const engine::Vec2 screen = engine::UiLayout::screen_size(sprite.object());
  const engine::Rect b = sprite.world_bounds();
  const float sx = screen.x / view.w, sy = screen.y / view.h;
  return {(b.x - view.x) * sx, (view.y + view.h - (b.y + b.h)) * sy, b.w * sx, b.h * sy};
}

inline std::string sprites_outside_view(engine::Game& game, const std::string& root,
                                        float bottom_share) {
  engine::Camera* camera = engine::Camera::main(game);
  if (!camera) return "no camera";
  engine::Rect view = camera->view_rect();
  view.y += view.h * bottom_share;
  view.h -= view.h * bottom_share;
  std::string out;
  for (auto* sprite : game.world().find_components<engine::SpriteRenderer>()) {
    const engine::Object& o = sprite->object();
    if (!sprite->is_active_and_enabled() || o.path().rfind(root, 0) != 0) continue;
    const engine::Rect b = sprite->world_bounds();
    if (sticks_out(b, view))
      out += " " + o.name() + " (y " + std::to_string(b.y) + ".." + std::to_string(b.y + b.h) +
             " in " + std::to_string(view.y) + ".." + std::to_string(view.y + view.h) + ")";
  }
  return out;
}

// The same for the shown user-interface images under `root`, in screen pixels (y down): the
// names (with their vertical extent) of those that leave the screen or reach into its bottom
// `bottom_share`.
inline std::string images_outside_screen(engine::Game& game, const std::string& root,
                                         float bottom_share) {
  std::string out;
  for (auto* image : game.world().find_components<engine::Image>()) {
    const engine::Object& o = image->object();
    if (!image->is_active_and_enabled() || o.path().rfind(root, 0) != 0) continue;
    const auto* rect = o.get_component<engine::RectTransform>();
    if (!rect) continue;
    const engine::Vec2 screen = engine::UiLayout::screen_size(o);
    const engine::Rect shown{0, 0, screen.x, screen.y * (1 - bottom_share)};
    const engine::Rect b = rect->screen_rect();
    if (sticks_out(b, shown))
      out += " " + o.name() + " (y " + std::to_string(b.y) + ".." + std::to_string(b.y + b.h) +
             " in 0.." + std::to_string(shown.h) + ")";
  }
  return out;
}

}  // namespace test
