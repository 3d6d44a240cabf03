// SpriteMask: a shape (the opaque texels of its sprite) cut out of the sprite renderers of one
// sorting layer whose sorting order lies in [backSortingOrder, frontSortingOrder], so whatever is
// drawn below them shows through the hole. The mask itself draws nothing. SpriteMasks, the
// registry the render module installs, hands the draw loop a cut copy of each masked picture.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteMasks;
class SpriteRenderer;
class TypeRegistry;

class SpriteMask : public Component {
 public:
  std::shared_ptr<Sprite> sprite;
  // Texels of the mask's sprite with an alpha above this (0..1) cut.
  float alpha_cutoff = 0.2f;
  std::string sorting_layer = "Default";
  int32_t back_sorting_order = std::numeric_limits<int32_t>::min();
  int32_t front_sorting_order = std::numeric_limits<int32_t>::max();

  // Whether this mask, live and enabled, cuts that renderer's layer and order.
  bool cuts(const SpriteRenderer& renderer) const;
  // Whether the world point (x, y) lies on an opaque texel of the mask's sprite.
  bool covers(Vec2 world) const;
  // The axis-aligned world box of the mask's sprite (empty without a sprite).
  Rect world_bounds() const;

  void awake() override;
  void on_destroy() override;

  // "SpriteMask": sprite, alphaCutoff, sortingLayer, backSortingOrder, frontSortingOrder.
  static void register_type(TypeRegistry& types);

 private:
  SpriteMasks* registry_ = nullptr;
};

class SpriteMasks : public Subsystem {
 public:
  static constexpr ServiceInfo kService{"engine::SpriteMasks",
                                        "engine::install_render(game, options)"};

  void add(SpriteMask& mask);
  void remove(SpriteMask& mask);
  std::size_t size() const { return masks_.size(); }

  // What `renderer` should draw of its sprite `s`: `texture` and `src` are the sprite's own on
  // the way in and, when live masks cut it, become a cached copy of the rectangle with the masks'
  // shapes made transparent. The copy is made again only when a mask, the renderer's transform
  // or the picture changes.
  void apply(const SpriteRenderer& renderer, const Sprite& s, const Texture*& texture, Rect& src);

  // The share (0..1) of the renderer's opaque texels that no live mask cuts: 1 for an untouched
  // picture, near 0 for one bitten away. Counted on a grid of every `kShareStep`th texel, again
  // only when a mask, the renderer's transform or the picture changes; needs no drawn frame.
  static constexpr int kShareStep = 3;
  float visible_share(const SpriteRenderer& renderer);

 private:
  struct Cut {
    uint64_t signature = 0;
    int64_t used = 0;
    std::shared_ptr<Texture> texture;
  };

  struct Share {
    uint64_t signature = 0;
    float value = 1;
  };
  // The masks that cut `renderer`'s picture `src` of `texture`, and a signature of everything the
  // cut depends on.
  uint64_t cutting(const SpriteRenderer& renderer, const Sprite& s, const Texture& texture,
                   Rect src, std::vector<const SpriteMask*>& out) const;

  std::vector<SpriteMask*> masks_;
  std::unordered_map<uint64_t, Cut> cuts_;      // by renderer handle
  std::unordered_map<uint64_t, Share> shares_;  // by renderer handle
  int64_t calls_ = 0;
};

}  // namespace engine
