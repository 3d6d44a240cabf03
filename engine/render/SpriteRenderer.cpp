/*
 * Turns a sprite and its object's pose into one textured rectangle on the screen. frame_for()
 * collects the camera mapping, the screen size and the mask registry; draw() places the sprite
 * from these and a pose given by the caller, skips what would not show, lets the masks replace the
 * picture and hands the result to the painter. world_bounds() stands apart from that path: it
 * works in world units from the object's current transform, and masks use it to find what they
 * overlap.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteMask.h"

namespace engine {

namespace {

// The four corners of the sprite in world units, counter-clockwise from bottom-left.
struct Quad {
  Vec2 corner[4];
};

Quad world_quad(const Object& o, const Sprite& s) {
  const Vec2 size = s.world_size();
  const Vec3 scale = o.lossy_scale();
  const Vec3 at = o.position();
  const float angle = o.rotation().z * kDegToRad;
  const float c = std::cos(angle), sn = std::sin(angle);
  // Offsets are taken from the pivot, the point that scale and rotation leave in place. A width of
  // 2 with pivot 0.25 spans -0.5 to 1.5 at scale 1, and 0.5 to -1.5 at scale -1.
  const float x0 = -s.pivot.x * size.x * scale.x, x1 = (1 - s.pivot.x) * size.x * scale.x;
  const float y0 = -s.pivot.y * size.y * scale.y, y1 = (1 - s.pivot.y) * size.y * scale.y;
  const Vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  Quad q;
  for (int i = 0; i < 4; ++i)
    q.corner[i] = {at.x + local[i].x * c - local[i].y * sn,
                   at.y + local[i].x * sn + local[i].y * c};
  return q;
}

}  // namespace

void SpriteRenderer::set_sprite(std::shared_ptr<Sprite> sprite) {
  sprite_ = std::move(sprite);
  // Lets draw() warn once more if the new sprite cannot be drawn either.
  warned_ = false;
}

Rect SpriteRenderer::world_bounds() const {
  if (!sprite_) {
    const Vec3 p = object().position();
    return {p.x, p.y, 0, 0};
  }
  const Quad q = world_quad(object(), *sprite_);
  // Rotation and negative scale change which corner is leftmost or lowest, so the box comes from
  // the extremes of all four.
  float x0 = q.corner[0].x, x1 = x0, y0 = q.corner[0].y, y1 = y0;
  for (const Vec2& v : q.corner) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

SpriteFrame SpriteRenderer::frame_for(Game& game, Painter& painter, const Camera& camera) {
  return {camera.mapping(), painter.size(), &game.require<SpriteMasks>()};
}

SpritePose SpritePose::of(const Object& o) {
  return {o.position(), o.lossy_scale(), o.rotation().z};
}

void SpriteRenderer::draw(Painter& painter, const SpriteFrame& frame, const SpritePose& pose) {
  if (!sprite_ || !sprite_->texture) {
    if (!warned_) {
      warned_ = true;
      game().log().warning("SpriteRenderer on " + object().path() +
                           (sprite_ ? " has a sprite without a texture" : " has no sprite") +
                           "; it draws nothing");
    }
    return;
  }
  if (color_.a <= 0) return;
  const Sprite& s = *sprite_;
  const Vec2 size = s.world_size();
  const Vec3 scale = pose.scale;
  const float ppu = frame.view.ppu;
  const float w = std::abs(size.x * scale.x) * ppu, h = std::abs(size.y * scale.y) * ppu;
  // This also drops sprites whose scale is zero on either axis.
  if (w < 0.01f || h < 0.01f) return;

  // Negative scale mirrors the picture about the pivot, as a flip does.
  const bool fx = flip_x_ != (scale.x < 0), fy = flip_y_ != (scale.y < 0);
  // The picture is mirrored inside its rectangle, so the pivot moves to the other side: 0.25 of a
  // width of 100 pixels is 25 from the left edge, or 75 when flipped. A flip and a negative scale
  // together cancel out.
  const float pivot_x = fx ? 1 - s.pivot.x : s.pivot.x;
  const float pivot_y = fy ? 1 - s.pivot.y : s.pivot.y;
  const Vec2 at = frame.view.to_screen(pose.position);
  // The pivot counts up from the bottom while screen y runs down, so the top edge lies 1 - pivot_y
  // of the height above it.
  const Rect dst{at.x - pivot_x * w, at.y - (1 - pivot_y) * h, w, h};

  // Off-screen sprites cost nothing: test the circle around the pivot that holds the sprite.
  const Vec2 screen = frame.painter_size;
  // hypot's own way (in double), without its library call.
  const auto reach = static_cast<float>(std::sqrt(double{w} * w + double{h} * h));
  // A picture of 300 by 400 pixels has a reach of 500, so on the left it is skipped only once its
  // pivot is beyond -500.
  if (at.x + reach < 0 || at.y + reach < 0 || at.x - reach > screen.x || at.y - reach > screen.y)
    return;

  // The sign changes because world y points up and screen y points down, which reverses the sense
  // of a turn.
  const float angle = -pose.angle_z;
  const Texture* texture = s.texture.get();
  Rect src = s.rect;
  // Masks come after the off-screen test, so hidden sprites cause no copies. A cut keeps the size
  // of src, so dst and the pivot still fit.
  if (frame.masks) frame.masks->apply(*this, s, texture, src);
  painter.draw_texture(*texture, src, dst, color_, angle, {pivot_x * w, (1 - pivot_y) * h}, fx, fy);
}

void SpriteRenderer::write_state(nlohmann::json& out) const {
  out["color"] = {color_.r, color_.g, color_.b, color_.a};
  out["sortingOrder"] = sorting_order_;
  // A missing sprite is written as null, so the key is present either way.
  out["sprite"] = sprite_ ? nlohmann::json(sprite_->path) : nlohmann::json();
}

void SpriteRenderer::register_type(TypeRegistry& types) {
  types.add<SpriteRenderer>("SpriteRenderer")
      .field("sprite", &SpriteRenderer::sprite_)
      .field("color", &SpriteRenderer::color_)
      .field("sortingLayer", &SpriteRenderer::sorting_layer_)
      .field("sortingOrder", &SpriteRenderer::sorting_order_)
      .field("flipX", &SpriteRenderer::flip_x_)
      .field("flipY", &SpriteRenderer::flip_y_);
}

}  // namespace engine
