/*
 * Cuts sprites with masks on the CPU: texels that a mask covers turn transparent in a copy, which
 * is then drawn in place of the picture. Masks enter the SpriteMasks registry on awake and leave
 * it on destroy. For a given renderer, cutting() gathers the masks that apply and hashes their
 * poses along with the sprite's placement; apply() and visible_share() each keep a result per
 * renderer and redo the texel work when that signature differs. Both place texels through a
 * TexelMap and ask covers() about the resulting world points.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// FNV-1a over the bytes of plain values: enough to notice that anything a cut depends on moved.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  // Bytes are hashed as they lie, so T must be plain data without padding, whose stray bytes could
  // differ between equal values. The order of add() calls counts too.
  template <class T>
  void add(const T& v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  }
};

// The world point of the texel centre (i, j) of the sprite (i from the left, j from the top of
// its rectangle) as a renderer draws it: base + i * step_i + j * step_j.
struct TexelMap {
  Vec2 base, step_i, step_j;
};

// A 100 by 50 sprite with a centred pivot, 100 pixels per unit, unscaled and unturned at the
// origin, gets base (-0.495, 0.245), step_i (0.01, 0) and step_j (0, -0.01). The last is negative
// because rows run down while world y runs up.
TexelMap texel_map(const SpriteRenderer& r, const Sprite& s) {
  const Object& o = r.object();
  const Vec3 scale = o.lossy_scale();
  // A flip and a negative scale on the same axis cancel out, hence the inequality.
  const bool fx = r.flip_x() != (scale.x < 0), fy = r.flip_y() != (scale.y < 0);
  const float ppu = s.pixels_per_unit;
  const float kx = (fx ? -1.0f : 1.0f) * std::abs(scale.x) / ppu;
  const float ky = (fy ? -1.0f : 1.0f) * std::abs(scale.y) / ppu;
  // Local, before flips: x = (i + 0.5 - pivot.x * w), y = (h - j - 0.5 - pivot.y * h), in texels.
  const float x0 = (0.5f - s.pivot.x * s.rect.w) * kx;
  const float y0 = (s.rect.h - 0.5f - s.pivot.y * s.rect.h) * ky;
  const float a = o.rotation().z * kDegToRad, c = std::cos(a), sn = std::sin(a);
  const Vec3 at = o.position();
  auto turn = [&](float x, float y) { return Vec2{x * c - y * sn, x * sn + y * c}; };
  const Vec2 b = turn(x0, y0);
  return {{at.x + b.x, at.y + b.y}, turn(kx, 0), turn(0, -ky)};
}

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

// Both ends of the order range are included. A mask that passes has a sprite and a texture, which
// covers() dereferences without checking.
bool SpriteMask::cuts(const SpriteRenderer& r) const {
  if (!sprite || !sprite->texture || !is_active_and_enabled()) return false;
  return r.sorting_layer() == sorting_layer && r.sorting_order() >= back_sorting_order &&
         r.sorting_order() <= front_sorting_order;
}

// Undoes the mask's placement: subtract the position, turn back, divide by the scale, then shift
// by the pivot and flip y. For an unturned 100 by 100 mask at the origin, centred, at scale 1 and
// 100 pixels per unit, world point (0.25, 0.25) lands on u 75, v 25.
bool SpriteMask::covers(Vec2 world) const {
  const Sprite& s = *sprite;
  const Vec3 at = object().position();
  const Vec3 scale = object().lossy_scale();
  if (scale.x == 0 || scale.y == 0) return false;
  const float a = -object().rotation().z * kDegToRad, c = std::cos(a), sn = std::sin(a);
  const float dx = world.x - at.x, dy = world.y - at.y;
  // Signed: a negative scale mirrors the mask's shape about its pivot, as it mirrors a sprite.
  const float lx = (dx * c - dy * sn) / scale.x * s.pixels_per_unit;
  const float ly = (dx * sn + dy * c) / scale.y * s.pixels_per_unit;
  const float u = lx + s.pivot.x * s.rect.w;
  const float v = s.rect.h - (ly + s.pivot.y * s.rect.h);
  // Tested before the casts, which truncate toward zero and would turn -0.5 into texel 0.
  if (u < 0 || v < 0 || u >= s.rect.w || v >= s.rect.h) return false;
  const int tx = static_cast<int>(s.rect.x + u), ty = static_cast<int>(s.rect.y + v);
  if (tx < 0 || ty < 0 || tx >= s.texture->width() || ty >= s.texture->height()) return false;
  // Strictly greater: a cutoff of 0.5 gives 127.5, so alpha 128 covers and 127 does not.
  return s.texture->alpha(tx, ty) > alpha_cutoff * 255;
}

// The diagonal is the farthest a corner can lie from a pivot inside the rectangle: a 3 by 4 sprite
// at scale 1 gives reach 5 and a 10 by 10 box.
Rect SpriteMask::world_bounds() const {
  const Vec3 at = object().position();
  if (!sprite) return {at.x, at.y, 0, 0};
  const Vec2 size = sprite->world_size();
  const Vec3 scale = object().lossy_scale();
  // Generous under rotation: the circle around the pivot that holds the sprite.
  const float reach = std::hypot(size.x * scale.x, size.y * scale.y);
  return {at.x - reach, at.y - reach, 2 * reach, 2 * reach};
}

void SpriteMask::awake() {
  registry_ = &game().require<SpriteMasks>();
  registry_->add(*this);
}

// The registry holds bare pointers, so a mask must leave it before it dies. The pointer is null if
// awake() never ran.
void SpriteMask::on_destroy() {
  if (registry_) registry_->remove(*this);
  registry_ = nullptr;
}

void SpriteMask::register_type(TypeRegistry& types) {
  types.add<SpriteMask>("SpriteMask")
      .field("sprite", &SpriteMask::sprite)
      .field("alphaCutoff", &SpriteMask::alpha_cutoff)
      .field("sortingLayer", &SpriteMask::sorting_layer)
      .field("backSortingOrder", &SpriteMask::back_sorting_order)
      .field("frontSortingOrder", &SpriteMask::front_sorting_order);
}

void SpriteMasks::add(SpriteMask& mask) {
  masks_.push_back(&mask);
}

void SpriteMasks::remove(SpriteMask& mask) {
  std::erase(masks_, &mask);
}

// Appends the applicable masks to out. Masks that miss the renderer's bounds stay out of the hash,
// so their movement forces no new cut until they overlap.
uint64_t SpriteMasks::cutting(const SpriteRenderer& renderer, const Sprite& s,
                              const Texture& texture, Rect src,
                              std::vector<const SpriteMask*>& out) const {
  const Rect bounds = renderer.world_bounds();
  Hash sig;
  sig.add(texture.id());
  sig.add(texture.version());
  sig.add(src);
  sig.add(texel_map(renderer, s));
  for (const SpriteMask* m : masks_) {
    if (!m->cuts(renderer) || !overlaps(m->world_bounds(), bounds)) continue;
    out.push_back(m);
    sig.add(m->handle());
    sig.add(m->object().position());
    sig.add(m->object().rotation());
    sig.add(m->object().lossy_scale());
    sig.add(m->sprite.get());
  }
  return sig.h;
}

namespace {
// The slot fills the high half and the generation the low, so handles sharing a slot but not a
// generation get separate entries.
uint64_t renderer_key(const SpriteRenderer& r) {
  return static_cast<uint64_t>(r.handle().slot) << 32 | r.handle().generation;
}
}  // namespace

// Estimates the share from a grid of samples kShareStep texels apart, counting those with alpha
// 128 or more. If 40 samples are solid and masks cover 10, the result is 0.75; with no solid
// sample it is 0.
float SpriteMasks::visible_share(const SpriteRenderer& renderer) {
  const Sprite* s = renderer.sprite().get();
  if (!s || !s->texture) return 0;
  std::vector<const SpriteMask*> masks;
  const uint64_t signature = cutting(renderer, *s, *s->texture, s->rect, masks);
  Share& share = shares_[renderer_key(renderer)];
  // A signature of 0 is never accepted as a match; that share is worked out again.
  if (share.signature == signature && signature != 0) return share.value;
  const TexelMap map = texel_map(renderer, *s);
  const Texture& t = *s->texture;
  const int w = static_cast<int>(s->rect.w), h = static_cast<int>(s->rect.h);
  const int sx = static_cast<int>(s->rect.x), sy = static_cast<int>(s->rect.y);
  long solid = 0, left = 0;
  for (int j = kShareStep / 2; j < h; j += kShareStep)
    for (int i = kShareStep / 2; i < w; i += kShareStep) {
      const int tx = sx + i, ty = sy + j;
      if (tx < 0 || ty < 0 || tx >= t.width() || ty >= t.height() || t.alpha(tx, ty) < 128)
        continue;
      ++solid;
      const Vec2 p{map.base.x + i * map.step_i.x + j * map.step_j.x,
                   map.base.y + i * map.step_i.y + j * map.step_j.y};
      left += std::none_of(masks.begin(), masks.end(),
                           [&](const SpriteMask* m) { return m->covers(p); });
    }
  share.signature = signature;
  share.value = solid ? static_cast<float>(left) / static_cast<float>(solid) : 0.0f;
  return share.value;
}

// Rewrites the caller's texture and src to point at the cut copy, which cuts_ owns. When no mask
// applies both stay as they were.
void SpriteMasks::apply(const SpriteRenderer& renderer, const Sprite& s, const Texture*& texture,
                        Rect& src) {
  if (masks_.empty() || !texture) return;
  // Serves as the clock for ageing copies, in calls rather than frames: with 50 calls a frame, a
  // copy idle for over 1000 calls goes after about 20 frames. The copy in use has age 0, so the
  // cleanup below cannot drop it.
  ++calls_;
  std::vector<const SpriteMask*> masks;
  const uint64_t signature = cutting(renderer, s, *texture, src, masks);
  if (masks.empty()) return;
  const TexelMap map = texel_map(renderer, s);

  Cut& cut = cuts_[renderer_key(renderer)];
  cut.used = calls_;
  if (!cut.texture || cut.signature != signature) {
    const int w = static_cast<int>(src.w), h = static_cast<int>(src.h);
    const int sx = static_cast<int>(src.x), sy = static_cast<int>(src.y);
    auto copy = std::make_shared<Texture>(w, h);
    uint8_t* out = copy->mutable_pixels();
    // The picture's pixels come back for the cut and stay while it is cut (a moving cut reads no
    // file each frame); drawn whole again, it lets them go.
    const uint8_t* pixels = texture->pixels();
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const int tx = sx + i, ty = sy + j;
        // Keeps a rectangle that reaches past the picture from reading outside its pixels.
        if (tx < 0 || ty < 0 || tx >= texture->width() || ty >= texture->height()) continue;
        const uint8_t* in =
            pixels +
            (static_cast<std::size_t>(ty) * texture->width() + static_cast<std::size_t>(tx)) * 4;
        uint8_t* px = out + (static_cast<std::size_t>(j) * w + static_cast<std::size_t>(i)) * 4;
        std::copy(in, in + 4, px);
        if (px[3] == 0) continue;
        const Vec2 p{map.base.x + i * map.step_i.x + j * map.step_j.x,
                     map.base.y + i * map.step_i.y + j * map.step_j.y};
        for (const SpriteMask* m : masks)
          if (m->covers(p)) {
            // Only alpha is cleared. The colour stays, so linear filtering along the cut does not
            // blend in black. One covering mask is enough, so the rest are skipped.
            px[3] = 0;
            break;
          }
      }
    copy->mark_changed();
    cut.texture = std::move(copy);
    cut.signature = signature;
  }
  texture = cut.texture.get();
  // The copy holds just the cut rectangle, so the origin moves to 0 and the size stays: {64, 32,
  // 16, 16} becomes {0, 0, 16, 16}.
  src = {0, 0, src.w, src.h};

  // Renderers that went away leave their copies behind; drop the ones not drawn for a while.
  if (cuts_.size() > 64)
    std::erase_if(cuts_, [&](const auto& e) { return calls_ - e.second.used > 1000; });
}

}  // namespace engine
