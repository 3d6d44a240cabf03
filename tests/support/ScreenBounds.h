// Which drawn parts of a scene stick out of what the player sees: the main camera's view with a
// band at the bottom kept for a banner. For tests of scenes that move their content around.
#pragma once

#include <string>

#include "engine/core/Game.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace test {

// AdMob's adaptive banner takes the bottom 90 of the 720 logical pixels.
constexpr float kBannerShare = 90.0f / 720;

// The names (with their vertical extent) of the shown sprites under `root` (a path prefix such
// as "/Robot/") that leave the camera's view or reach into the bottom `bottom_share` of it; empty
// when all are inside.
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
    if (b.x < view.x || b.y < view.y || b.x + b.w > view.x + view.w || b.y + b.h > view.y + view.h)
      out += " " + o.name() + " (y " + std::to_string(b.y) + ".." + std::to_string(b.y + b.h) +
             " in " + std::to_string(view.y) + ".." + std::to_string(view.y + view.h) + ")";
  }
  return out;
}

}  // namespace test
