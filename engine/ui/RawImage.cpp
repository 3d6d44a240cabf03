/*
 * Stretches a whole texture over the rectangle, or fills the rectangle with the tinted colour when
 * there is no texture.
 */
#include "engine/ui/RawImage.h"

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/render/Painter.h"

namespace engine {

void RawImage::draw(UiPaint& paint) {
  const Color color = multiply(color_, paint.tint);
  if (color.a <= 0) return;
  if (!texture_) {
    paint.painter.fill_rect(paint.screen, color);
    return;
  }
  // The size is read at each draw, so a replacement texture of other dimensions needs no further
  // update.
  const Rect src{0, 0, static_cast<float>(texture_->width()),
                 static_cast<float>(texture_->height())};
  paint.painter.draw_texture(*texture_, src, paint.screen, color);
}

void RawImage::write_state(nlohmann::json& out) const {
  out["color"] = {color_.r, color_.g, color_.b, color_.a};
  // Records the texture's path, or null without one.
  out["texture"] = texture_ ? nlohmann::json(texture_->path) : nlohmann::json();
}

void RawImage::register_type(TypeRegistry& types) {
  auto b = types.add<RawImage>("RawImage");
  graphic_fields(b).field("texture", &RawImage::texture_);
}

}  // namespace engine
