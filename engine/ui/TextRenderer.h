// TextRenderer: turns strings into white text textures with SDL2_ttf, wrapped to a width and
// aligned within it; the caller tints them. Rendered texts are cached by (text, font, size,
// wrap width, alignment) and faces by (font, size), so a steady screen renders no text at all.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/Asset.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

struct TextRequest {
  std::string text;
  int pixel_size = 14;
  bool bold = false;
  int wrap_width = 0;  // pixels; 0 wraps only at line breaks
  TextAlign align = TextAlign::Center;
  std::shared_ptr<Font> font;  // null: DejaVu Sans (bold: DejaVu Sans Bold)
};

class TextRenderer {
 public:
  explicit TextRenderer(AssetCache& assets);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Null for an empty text. Throws AssetError when the font cannot be loaded or opened.
  std::shared_ptr<Texture> render(const TextRequest& request);
  // Called once per drawn frame: forgets texts not drawn for a while.
  void next_frame();
  std::size_t cached_texts() const { return texts_.size(); }
  std::size_t renders() const { return renders_; }

 private:
  using TextKey = std::tuple<std::string, uint64_t, int, bool, int, int>;
  struct Cached {
    std::shared_ptr<Texture> texture;
    uint64_t last_frame;
  };
  std::shared_ptr<Font> font_for(const TextRequest& request);
  TTF_Font* face(const Font& font, int size);

  AssetCache& assets_;
  std::map<std::pair<uint64_t, int>, TTF_Font*> faces_;
  std::map<uint64_t, std::shared_ptr<Font>> fonts_;  // keeps faces' bytes alive
  std::map<TextKey, Cached> texts_;
  uint64_t frame_ = 0;
  std::size_t renders_ = 0;
};

}  // namespace engine
