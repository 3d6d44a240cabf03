#include "engine/render/SdlBackend.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Uploads not drawn for this many frames (about ten seconds) are freed.
constexpr uint64_t kStaleFrames = 600;

// std::lround without the library call, which a frame of thousands of sprites feels: halves
// go away from zero, and x - trunc(x) is exact for every float below 2^23.
int round_half_away(float x) {
  if (!(std::abs(x) < 8388608.0f)) return static_cast<int>(std::lround(x));  // huge, or NaN
  if (x < 0) return -round_half_away(-x);
  const int i = static_cast<int>(x);
  return i + (x - static_cast<float>(i) >= 0.5f ? 1 : 0);
}

Uint8 channel(float v) {
  return static_cast<Uint8>(round_half_away(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color sdl_color(Color c) {
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// The texture had an owner and it is gone (a texture that never had one is kept until stale).
bool freed(const std::weak_ptr<const Texture>& source) {
  const std::weak_ptr<const Texture> none;
  const bool never_owned = !source.owner_before(none) && !none.owner_before(source);
  return !never_owned && source.expired();
}

// Every pixel's alpha is 255.
bool all_opaque(const Texture& texture) {
  const uint8_t* p = texture.pixels();
  const std::size_t n = static_cast<std::size_t>(texture.width()) * texture.height();
  uint8_t all = 255;
  for (std::size_t i = 0; i < n; ++i) all &= p[i * 4 + 3];
  return all == 255;
}

}  // namespace

Color SdlBackend::as_drawn(Color c) {
  const SDL_Color b = sdl_color(c);
  return {b.r / 255.0f, b.g / 255.0f, b.b / 255.0f, b.a / 255.0f};
}

SdlBackend::~SdlBackend() {
  release_uploads();
}

void SdlBackend::release_uploads() {
  for (auto& [id, u] : uploads_) SDL_DestroyTexture(u.texture);
  uploads_.clear();
  last_ = nullptr;
}

SdlBackend::Upload* SdlBackend::upload(const Texture& texture) {
  if (texture.width() == 0 || texture.height() == 0) return nullptr;
  if (!last_ || last_id_ != texture.id()) {
    last_ = &uploads_[texture.id()];  // references into the map stay valid as it grows
    last_id_ = texture.id();
  }
  Upload& u = *last_;
  u.last_frame = frame_;
  if (u.texture && u.version == texture.version()) {
    texture.release_pixels();  // a reader may have brought them back since
    return &u;
  }
  if (!u.texture) {
    u.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                  texture.width(), texture.height());
    if (!u.texture) {
      last_ = nullptr;
      uploads_.erase(texture.id());
      return nullptr;
    }
    SDL_SetTextureBlendMode(u.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(u.texture, SDL_ScaleModeLinear);
    u.source = texture.weak_from_this();
  }
  SDL_UpdateTexture(u.texture, nullptr, texture.pixels(), static_cast<int>(texture.pitch()));
  u.version = texture.version();
  u.opaque = all_opaque(texture);
  // SDL holds its own copy now; a picture that can be read again from its file need not.
  texture.release_pixels();
  return &u;
}

void SdlBackend::set_copied(Upload& u, bool copied) {
  if (u.copied == copied) return;
  SDL_SetTextureBlendMode(u.texture, copied ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  u.copied = copied;
}

void SdlBackend::drop_stale_uploads(bool stale_check) {
  last_ = nullptr;
  for (auto it = uploads_.begin(); it != uploads_.end();) {
    const bool stale = stale_check && frame_ - it->second.last_frame > kStaleFrames;
    if (stale || freed(it->second.source)) {
      SDL_DestroyTexture(it->second.texture);
      it = uploads_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlBackend::draw_texture(const Texture& texture, Rect src, Rect dst, Color tint, float angle,
                              Vec2 center, bool flip_x, bool flip_y) {
  if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0 || tint.a <= 0) return;
  Upload* u = upload(texture);
  if (!u) return;
  SDL_Texture* t = u->texture;
  const SDL_Color c = sdl_color(tint);
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
  // An opaque picture drawn upright at full alpha is copied rather than blended: on the
  // software renderer a full-screen background then costs a fraction as much. Turned and flipped
  // draws, which are never full-screen backgrounds, keep the one blending path.
  const bool upright = angle == 0 && !flip_x && !flip_y;
  set_copied(*u, u->opaque && c.a == 255 && upright);
  const SDL_Rect s{round_half_away(src.x), round_half_away(src.y),
                   std::max(1, round_half_away(src.w)), std::max(1, round_half_away(src.h))};
  if (upright) {
    // The edges are rounded rather than the corner and the size apart, so pictures laid side by
    // side (road tiles, scrolling backdrops) share their edge instead of leaving a seam between.
    const int x0 = round_half_away(dst.x), y0 = round_half_away(dst.y);
    const int x1 = round_half_away(dst.x + dst.w), y1 = round_half_away(dst.y + dst.h);
    const SDL_Rect e{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    SDL_RenderCopy(renderer_, t, &s, &e);
    return;
  }
  const SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  const SDL_FPoint p{center.x, center.y};
  const int flip = (flip_x ? SDL_FLIP_HORIZONTAL : 0) | (flip_y ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_, t, &s, &d, angle, &p, static_cast<SDL_RendererFlip>(flip));
}

void SdlBackend::fill_rect(Rect dst, Color color) {
  if (dst.w <= 0 || dst.h <= 0 || color.a <= 0) return;
  const SDL_Color c = sdl_color(color);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  const SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  SDL_RenderFillRectF(renderer_, &d);
}

void SdlBackend::draw_triangles(const Texture* texture, const std::vector<Vertex>& vertices) {
  if (vertices.size() < 3) return;
  Upload* u = texture ? upload(*texture) : nullptr;
  if (texture && !u) return;
  SDL_Texture* t = u ? u->texture : nullptr;
  if (t) {
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    set_copied(*u, false);  // vertex colours carry alpha
  }
  std::vector<SDL_Vertex> v;
  v.reserve(vertices.size());
  for (const Vertex& x : vertices)
    v.push_back({{x.position.x, x.position.y}, sdl_color(x.color), {x.uv.x, x.uv.y}});
  SDL_RenderGeometry(renderer_, t, v.data(), static_cast<int>(v.size() - v.size() % 3), nullptr, 0);
}

void SdlBackend::set_clip(std::optional<Rect> clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
  const int x1 = static_cast<int>(std::ceil(clip->x + clip->w));
  const int y1 = static_cast<int>(std::ceil(clip->y + clip->h));
  const SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlBackend::begin_frame(Color background) {
  ++frame_;
  drop_stale_uploads(frame_ % 60 == 0);
  SDL_RenderSetClipRect(renderer_, nullptr);
  const SDL_Color c = sdl_color({background.r, background.g, background.b, 1});
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
}

std::shared_ptr<Texture> SdlBackend::read_pixels() {
  auto t = std::make_shared<Texture>(width_, height_);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, t->mutable_pixels(),
                           static_cast<int>(t->pitch())) != 0)
    throw std::runtime_error(std::string("cannot read the frame back: ") + SDL_GetError());
  // A screen has no transparency: blending may leave alpha below 255 on the target.
  uint8_t* p = t->mutable_pixels();
  for (std::size_t i = 3; i < t->data().size(); i += 4) p[i] = 255;
  t->mark_changed();
  t->path = "screen capture";
  return t;
}

}  // namespace engine
