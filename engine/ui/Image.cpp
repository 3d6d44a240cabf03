/*
 * Draws a sprite or a plain coloured rectangle, whole or cut down to the fill amount. The draw
 * call makes a deferred sprite if one is waiting, fits the destination to the picture's shape,
 * then trims the source and destination together for a bar, or hands over to a triangle fan for a
 * partial pie. Both routes end in the painter with the same tinted colour. The fraction codec
 * clamps loaded values, so the drawing code can count on a fill between 0 and 1.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"
#include "engine/render/Painter.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Fits a picture of `aspect` (w / h) inside `r`, centred.
Rect fit(Rect r, float aspect) {
  // An empty rectangle or a non-positive aspect comes back unchanged, which also avoids dividing
  // by zero below.
  if (aspect <= 0 || r.w <= 0 || r.h <= 0) return r;
  // A rectangle wider than the picture keeps its height: 200 x 100 with aspect 1 becomes 100 x
  // 100, moved right by 50.
  if (r.w / r.h > aspect) {
    const float w = r.h * aspect;
    return {r.x + (r.w - w) / 2, r.y, w, r.h};
  }
  const float h = r.w / aspect;
  return {r.x, r.y + (r.h - h) / 2, r.w, h};
}

// Clockwise from straight up, on the screen (y down), in 0..2pi.
float screen_angle(Vec2 from, Vec2 to) {
  // Swapping atan2's usual arguments puts zero at straight up: a point to the right gives pi/2,
  // and one to the left gives -pi/2, which becomes 3pi/2.
  float a = std::atan2(to.x - from.x, -(to.y - from.y));
  return a < 0 ? a + kTwoPi : a;
}

// Follows a ray from the centre to where it first meets a side. In a 200 x 100 rectangle at angle
// pi/2, dx is 1 and t is 100, giving the middle of the right side.
Vec2 boundary_point(Rect r, float angle) {
  const Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
  const float dx = std::sin(angle), dy = -std::cos(angle);
  float t = 1e30f;
  // A ray almost parallel to a pair of sides skips them, avoiding a division by nearly zero. Sine
  // and cosine are never both that small, so t is always set.
  if (std::abs(dx) > 1e-6f) t = std::min(t, (r.w / 2) / std::abs(dx));
  if (std::abs(dy) > 1e-6f) t = std::min(t, (r.h / 2) / std::abs(dy));
  return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

void FieldCodec<Fraction>::read(Fraction& m, const nlohmann::json& j, LoadContext&, const void*) {
  // An out-of-range number is clamped, not refused: 1.5 loads as 1.
  m.value = Fraction::clamp(detail::json_number(j, "a number"));
}

void FieldCodec<Fraction>::write(const Fraction& m, nlohmann::json& out) {
  FieldCodec<float>::write(m.value, out);
}

void Image::draw(UiPaint& paint) {
  const Color color = multiply(color_, paint.tint);
  if (color.a <= 0) return;
  Rect dst = paint.screen;
  if (sprite_source_) {
    // Returning here leaves the source in place, so the sprite stays pending until a later draw
    // finds it in view.
    if (paint.clipped_away(dst) || dst.w <= 0 || dst.h <= 0) return;
    // The source is emptied before it is called, so it runs once even if it yields no sprite; the
    // image then draws as a plain rectangle.
    sprite_ = std::exchange(sprite_source_, nullptr)();
  }
  const Texture* texture = sprite_ ? sprite_->texture.get() : nullptr;
  Rect src = sprite_ ? sprite_->rect : Rect{};
  // Fitting comes before filling, so the fraction applies to the picture as fitted, not to the
  // whole rectangle.
  if (sprite_ && preserve_aspect_ && src.h > 0) dst = fit(dst, src.w / src.h);
  if (sprite_ && !texture) return;  // a sprite whose picture is gone draws nothing

  if (type_ == ImageType::Filled) {
    const float f = fill_amount_.value;
    if (f <= 0) return;
    if (fill_method_ == FillMethod::Radial360) {
      // A full pie is just the rectangle, so it falls through to the plain draw below.
      if (f < 1) {
        draw_radial(paint, dst, src, color);
        return;
      }
    } else if (fill_method_ == FillMethod::Horizontal) {
      const bool from_right = fill_origin_ == 1;
      if (from_right) {
        // Source and destination lose the same share, so the picture is revealed rather than
        // squeezed. With a width of 200 and f 0.25, the left edge moves by 150 and 50 remain.
        dst.x += dst.w * (1 - f);
        src.x += src.w * (1 - f);
      }
      dst.w *= f;
      src.w *= f;
    } else {
      const bool from_top = fill_origin_ == 1;
      // With y pointing down, a bar growing from the bottom has to move its top edge; one from the
      // top only gets shorter.
      if (!from_top) {
        dst.y += dst.h * (1 - f);
        src.y += src.h * (1 - f);
      }
      dst.h *= f;
      src.h *= f;
    }
  }
  if (texture)
    paint.painter.draw_texture(*texture, src, dst, color);
  else
    paint.painter.fill_rect(dst, color);
}

void Image::draw_radial(UiPaint& paint, Rect dst, Rect src, Color color) const {
  const float sweep = fill_amount_.value * kTwoPi;
  // Start angles clockwise from straight up, indexed by fill origin: bottom, right, top, left.
  static constexpr float kOrigins[] = {kTwoPi / 2, kTwoPi / 4, 0, kTwoPi * 3 / 4};
  const float start = kOrigins[std::clamp(fill_origin_, 0, 3)];
  const float dir = fill_clockwise_ ? 1.0f : -1.0f;
  const Vec2 c{dst.x + dst.w / 2, dst.y + dst.h / 2};

  // The pie's outline only bends at the rectangle's corners, so those and its two ends suffice.
  std::vector<float> steps{0};
  const Vec2 corners[4] = {{dst.x, dst.y},
                           {dst.x + dst.w, dst.y},
                           {dst.x + dst.w, dst.y + dst.h},
                           {dst.x, dst.y + dst.h}};
  for (const Vec2& k : corners) {
    float rel = (screen_angle(c, k) - start) * dir;
    // The difference lies within one turn either way. Adding two turns makes it positive first,
    // because fmod keeps the sign of its input.
    rel = std::fmod(rel + 2 * kTwoPi, kTwoPi);
    // Only corners strictly inside the sweep are added. A half pie on a square, clockwise from the
    // top, gets steps 0, pi/4, 3pi/4 and pi, hence three triangles.
    if (rel > 0 && rel < sweep) steps.push_back(rel);
  }
  steps.push_back(sweep);
  std::sort(steps.begin(), steps.end());

  const Texture* texture = sprite_ ? sprite_->texture.get() : nullptr;
  auto uv = [&](Vec2 p) -> Vec2 {
    if (!texture) return {0, 0};
    // Maps a point's place in the destination to the same place in the source, in pixels, then to
    // 0..1 of the texture.
    const float u = src.x + (p.x - dst.x) / dst.w * src.w;
    const float v = src.y + (p.y - dst.y) / dst.h * src.h;
    return {u / static_cast<float>(texture->width()), v / static_cast<float>(texture->height())};
  };
  std::vector<Vertex> tris;
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    const Vec2 a = boundary_point(dst, start + dir * steps[i]);
    const Vec2 b = boundary_point(dst, start + dir * steps[i + 1]);
    tris.push_back({c, color, uv(c)});
    tris.push_back({a, color, uv(a)});
    tris.push_back({b, color, uv(b)});
  }
  paint.painter.draw_triangles(texture, tris);
}

void Image::write_state(nlohmann::json& out) const {
  out["color"] = {color_.r, color_.g, color_.b, color_.a};
  // A sprite still waiting on its source is written as null, the same as no sprite.
  out["sprite"] = sprite_ ? nlohmann::json(sprite_->path) : nlohmann::json();
  out["fillAmount"] = fill_amount_.value;
}

void Image::register_type(TypeRegistry& types) {
  types.enumeration<ImageType>("ImageType",
                               {{"Simple", 0}, {"Sliced", 1}, {"Tiled", 2}, {"Filled", 3}});
  types.enumeration<FillMethod>("FillMethod",
                                {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 4}});
  auto b = types.add<Image>("Image");
  graphic_fields(b)
      .field("sprite", &Image::sprite_)
      .field("type", &Image::type_)
      // Scene files name the component with "type", so they set the image type by this name.
      .field("imageType", &Image::type_)
      .field("fillMethod", &Image::fill_method_)
      .field("fillAmount", &Image::fill_amount_)
      .field("fillOrigin", &Image::fill_origin_)
      .field("fillClockwise", &Image::fill_clockwise_)
      .field("preserveAspect", &Image::preserve_aspect_);
}

}  // namespace engine
