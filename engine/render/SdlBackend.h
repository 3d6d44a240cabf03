// SdlBackend: the drawing shared by both backends, over an SDL_Renderer. Textures are uploaded
// lazily on first use and again when their version changes, and then let go of the pixels their
// file can give again; an upload is dropped when its texture is freed or nobody drew it for a
// while, so freed textures do not pin GPU memory.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/RenderBackend.h"

namespace engine {

class SdlBackend : public RenderBackend {
 public:
  ~SdlBackend() override;

  // `c` as SDL draws it: each channel clamped to [0, 1] and rounded to 8 bits. Two draws whose
  // colours agree here put the same pixels on the screen.
  static Color as_drawn(Color c);

  Vec2 size() const override { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  void draw_texture(const Texture& texture, Rect src, Rect dst, Color tint, float angle,
                    Vec2 center, bool flip_x, bool flip_y) override;
  void fill_rect(Rect dst, Color color) override;
  void draw_triangles(const Texture* texture, const std::vector<Vertex>& vertices) override;
  void set_clip(std::optional<Rect> clip) override;

  void begin_frame(Color background) override;
  std::shared_ptr<Texture> read_pixels() override;

  std::size_t uploaded_textures() const { return uploads_.size(); }
  SDL_Renderer* renderer() const { return renderer_; }

 protected:
  SdlBackend(int width, int height) : width_(width), height_(height) {}
  // Subclasses call this once their renderer exists, and release_uploads() before destroying it.
  void set_renderer(SDL_Renderer* renderer) { renderer_ = renderer; }
  void release_uploads();

  int width_;
  int height_;
  SDL_Renderer* renderer_ = nullptr;

 private:
  struct Upload {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    uint64_t last_frame = 0;
    std::weak_ptr<const Texture> source;  // empty for a texture not made by make_shared
    bool opaque = false;                  // every pixel's alpha is 255
    bool copied = false;                  // its SDL blend mode is none: drawn as a straight copy
  };
  // The texture's upload, current with its pixels; null when it cannot be made.
  Upload* upload(const Texture& texture);
  // Blending off (a straight copy) or on; SDL is told only when it changes.
  static void set_copied(Upload& u, bool copied);
  // Drops uploads of freed textures, and with `stale_check` those not drawn for a while.
  void drop_stale_uploads(bool stale_check);

  std::unordered_map<uint64_t, Upload> uploads_;
  // The last texture drawn: runs of sprites share one, so most draws skip the map.
  uint64_t last_id_ = 0;
  Upload* last_ = nullptr;
  uint64_t frame_ = 0;
};

}  // namespace engine
