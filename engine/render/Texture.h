// Texture: an RGBA8 picture held in memory. Decoders make them on any thread; the render
// backend uploads each one to the GPU lazily, on the main thread, and again after it changes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {

// RGBA8 rows held elsewhere (a texture's, or a frame still on its surface), rows top to bottom.
struct PixelRows {
  const uint8_t* rgba = nullptr;
  int width = 0;
  int height = 0;
  std::size_t pitch = 0;
};

// Shared from this: the GPU side keeps a weak reference to free an upload once its texture is
// gone.
class Texture : public Asset, public std::enable_shared_from_this<Texture> {
 public:
  static constexpr const char* kAssetKind = "texture";
  using Pixel = std::array<uint8_t, 4>;  // r, g, b, a

  // A transparent picture.
  Texture(int width, int height);
  // `rgba` holds width * height * 4 bytes, rows top to bottom.
  Texture(int width, int height, std::vector<uint8_t> rgba);
  static std::shared_ptr<Texture> create(int width, int height) {
    return std::make_shared<Texture>(width, height);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  const uint8_t* pixels() const { return pixels_.data(); }
  const std::vector<uint8_t>& data() const { return pixels_; }
  std::size_t pitch() const { return static_cast<std::size_t>(width_) * 4; }

  Pixel pixel(int x, int y) const;
  // Writes change the version, so the backend uploads the texture again before drawing it.
  void set_pixel(int x, int y, Pixel p);
  void fill(Pixel p);
  // Direct access for bulk edits; call mark_changed() when done.
  uint8_t* mutable_pixels() { return pixels_.data(); }
  void mark_changed();

  // A process-wide unique id (GPU caches key on it, never on the address) and the edit count.
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  uint64_t id_;
  uint64_t version_ = 0;
};

}  // namespace engine
