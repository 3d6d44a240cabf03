/*
 * Builds sprites through one factory, create(), which whole() also goes through, so both get the
 * same scale fallback and take their path from the texture.
 */
#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot,
                                       float pixels_per_unit) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  s->pixels_per_unit = pixels_per_unit > 0 ? pixels_per_unit : 100;
  if (s->texture) s->path = s->texture->path;
  return s;
}

std::shared_ptr<Sprite> Sprite::whole(std::shared_ptr<Texture> texture, float pixels_per_unit) {
  Rect r;
  if (texture)
    r = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return create(std::move(texture), r, {0.5f, 0.5f}, pixels_per_unit);
}

Vec2 Sprite::world_size() const {
  // A rectangle of 200 by 50 texels at 100 pixels per unit measures 2 by 0.5 units.
  return {rect.w / pixels_per_unit, rect.h / pixels_per_unit};
}

}  // namespace engine
