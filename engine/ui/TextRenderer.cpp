/*
 * Draws a string into an RGBA pixel buffer and hands it out as a shared Texture, doing the SDL_ttf
 * work only when the cache has no match. render() settles the font and size, builds the cache key
 * from them, and on a miss opens a face, sets its style and copies the pixels out. The counter
 * moved by next_frame() dates each entry for pruning.
 */
#include "engine/ui/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Texts not drawn for this many frames are dropped once the cache is this large.
constexpr uint64_t kStaleFrames = 120;
constexpr std::size_t kPruneAbove = 256;
constexpr int kMaxPixelSize = 400;

}  // namespace

TextRenderer::TextRenderer(AssetCache& assets) : assets_(assets) {
  TTF_Init();
}

TextRenderer::~TextRenderer() {
  // Faces must be closed before TTF_Quit, and while the font bytes they read still exist; fonts_
  // is destroyed only after this body.
  for (auto& [key, f] : faces_) TTF_CloseFont(f);
  faces_.clear();
  TTF_Quit();
}

std::shared_ptr<Font> TextRenderer::font_for(const TextRequest& request) {
  if (request.font) return request.font;
  auto font = std::dynamic_pointer_cast<Font>(
      assets_.load(Font::kAssetKind, request.bold ? Font::kBold : Font::kRegular));
  if (!font) throw AssetError("the default font is not a font");
  return font;
}

TTF_Font* TextRenderer::face(const Font& font, int size) {
  const auto key = std::make_pair(font.id(), size);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second;
  // SDL_RWFromConstMem does not copy, so render() puts the font in fonts_ before coming here. The
  // 1 below makes SDL_ttf close rw, even when opening fails.
  SDL_RWops* rw = SDL_RWFromConstMem(font.bytes().data(), static_cast<int>(font.bytes().size()));
  TTF_Font* f = TTF_OpenFontRW(rw, 1, size);
  if (!f) throw AssetError(font.path + ": cannot open the font: " + TTF_GetError());
  faces_.emplace(key, f);
  return f;
}

std::shared_ptr<Texture> TextRenderer::render(const TextRequest& request) {
  if (request.text.empty()) return nullptr;
  const int size = std::clamp(request.pixel_size, 1, kMaxPixelSize);
  std::shared_ptr<Font> font = font_for(request);
  fonts_.emplace(font->id(), font);
  // The default font has a bold file of its own, so bold is synthesised only for a font the
  // request brought.
  const bool synthetic_bold = request.bold && request.font != nullptr;
  TextKey key{request.text,
              font->id(),
              size,
              synthetic_bold,
              std::max(0, request.wrap_width),
              static_cast<int>(request.align)};
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.last_frame = frame_;
    return it->second.texture;
  }

  TTF_Font* f = face(*font, size);
  // A face is shared by texts of the same font and size, so the style and alignment left by the
  // last one must be set again.
  TTF_SetFontStyle(f, synthetic_bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
  TTF_SetFontWrappedAlign(f, request.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                             : request.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                 : TTF_WRAPPED_ALIGN_CENTER);
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
      f, request.text.c_str(), white, static_cast<Uint32>(std::max(0, request.wrap_width)));
  if (!s) throw AssetError(font->path + ": cannot draw text: " + TTF_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) throw AssetError(font->path + ": cannot convert text: " + SDL_GetError());
  // Surface rows may be padded (pitch above w * 4), so they are copied one by one into a packed
  // buffer.
  std::vector<uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(
        &pixels[static_cast<std::size_t>(y) * rgba->w * 4],
        static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
        static_cast<std::size_t>(rgba->w) * 4);
  auto texture = std::make_shared<Texture>(rgba->w, rgba->h, std::move(pixels));
  SDL_FreeSurface(rgba);
  texture->path = "text";
  ++renders_;
  texts_.emplace(std::move(key), Cached{texture, frame_});
  return texture;
}

void TextRenderer::next_frame() {
  ++frame_;
  if (texts_.size() <= kPruneAbove) return;
  // An entry last used in frame 100 survives frame 220 and goes in 221; anyone still holding its
  // texture keeps it.
  std::erase_if(texts_,
                [this](const auto& kv) { return frame_ - kv.second.last_frame > kStaleFrames; });
}

}  // namespace engine
