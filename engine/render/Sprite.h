// Sprite: a rectangle of a texture with a pivot and a scale (pixels per world unit). Scene data
// names sprites by file; code makes them from textures at run time (screen captures, pictures).
#pragma once

#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite : public Asset {
 public:
  static constexpr const char* kAssetKind = "sprite";

  std::shared_ptr<Texture> texture;
  // In texture pixels, origin at the top-left corner of the texture, y down.
  Rect rect;
  // 0..1 across the rectangle, from its bottom-left corner: (0.5, 0.5) is the centre.
  Vec2 pivot{0.5f, 0.5f};
  float pixels_per_unit = 100;

  // A null texture is allowed (it draws nothing); a non-positive ppu falls back to 100.
  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Rect rect,
                                        Vec2 pivot = {0.5f, 0.5f}, float pixels_per_unit = 100);
  // The whole texture, centred.
  static std::shared_ptr<Sprite> whole(std::shared_ptr<Texture> texture,
                                       float pixels_per_unit = 100);

  // Size in world units at scale 1.
  Vec2 world_size() const;
};

}  // namespace engine
