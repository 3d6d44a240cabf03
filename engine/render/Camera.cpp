/*
 * Finds the camera that draws the frame and converts between world units and screen pixels. The
 * scale comes from the screen height alone, so a wider screen shows more of the world at the same
 * size. Nothing is kept between calls: each conversion reads the screen and the object's position
 * afresh.
 */
#include "engine/render/Camera.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

Camera* enabled_camera(Object* o) {
  if (!o) return nullptr;
  Camera* c = o->get_component<Camera>();
  return c && c->enabled() ? c : nullptr;
}

}  // namespace

Camera* Camera::main(Game& game) {
  // A disabled camera on the named object counts as none, so the search goes on to the tag.
  if (Camera* c = enabled_camera(game.world().find(kMainName))) return c;
  return enabled_camera(game.world().find_with_tag("MainCamera"));
}

Vec2 Camera::screen_size() const {
  if (auto* r = game().subsystem<RenderSystem>()) return r->screen_size();
  return {static_cast<float>(RenderOptions{}.width), static_cast<float>(RenderOptions{}.height)};
}

float Camera::pixels_per_unit() const {
  return mapping().ppu;
}

Vec3 Camera::screen_to_world(Vec2 px) const {
  const Vec2 screen = screen_size();
  const float ppu = pixels_per_unit();
  const Vec3 eye = object().position();
  return {eye.x + (px.x - screen.x / 2) / ppu, eye.y - (px.y - screen.y / 2) / ppu, 0};
}

Vec2 Camera::world_to_screen(Vec3 world) const {
  return mapping().to_screen(world);
}

ScreenMapping Camera::mapping() const {
  const Vec2 screen = screen_size();
  // With size 5 on a 720 pixel high screen this is 720 / 10 = 72 pixels per unit.
  return {screen, screen.y / (2 * orthographic_size_), object().position()};
}

Rect Camera::view_rect() const {
  const Vec2 screen = screen_size();
  const float h = 2 * orthographic_size_;
  const float w = h * screen.x / screen.y;
  const Vec3 eye = object().position();
  // World y points up, so the rectangle's y is its bottom edge.
  return {eye.x - w / 2, eye.y - h / 2, w, h};
}

void Camera::register_type(TypeRegistry& types) {
  types.add<Camera>("Camera")
      .field("orthographicSize", &Camera::orthographic_size_)
      .field("backgroundColor", &Camera::background_color_);
}

}  // namespace engine
