// Texture: an RGBA8 picture. Decoders make them on any thread; the render backend uploads each one
// to the GPU lazily, on the main thread, and again after it changes. A picture that can be made
// again from its file (a source) holds its pixels only while someone needs them: it may come
// without them (a raster on disk), and lets them go once the renderer holds its own copy; reading
// them brings them back.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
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
// gone. Pixels are made resident, read and released by one thread at a time: the thread that
// decoded the texture until it hands it over, then the one that draws.
class Texture : public Asset, public std::enable_shared_from_this<Texture> {
 public:
  static constexpr const char* kAssetKind = "texture";
  using Pixel = std::array<uint8_t, 4>;  // r, g, b, a
  // The texture's rows made again, exactly as they were; anything but width * height * 4 bytes
  // when they cannot be (the file is gone), and the picture is then transparent.
  using Source = std::function<std::vector<uint8_t>()>;

  // A transparent picture.
  Texture(int width, int height);
  // `rgba` holds width * height * 4 bytes, rows top to bottom.
  Texture(int width, int height, std::vector<uint8_t> rgba);
  // Its pixels come from `source` when first read.
  Texture(int width, int height, Source source);
  static std::shared_ptr<Texture> create(int width, int height) {
    return std::make_shared<Texture>(width, height);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  // Reading the pixels makes them resident; the pointer lasts until release_pixels().
  const uint8_t* pixels() const { return resident_pixels().data(); }
  const std::vector<uint8_t>& data() const { return resident_pixels(); }
  std::size_t pitch() const { return static_cast<std::size_t>(width_) * 4; }

  Pixel pixel(int x, int y) const;
  // The alpha of one texel (0 outside): from the pixels while they are resident, otherwise from
  // a plane of alphas kept once made, a quarter of their size, so a hit test or a mask holds no
  // full copy of a picture the renderer already has.
  uint8_t alpha(int x, int y) const;

  // Writes change the version, so the backend uploads the texture again before drawing it. A
  // written texture is no longer its file's picture: it keeps its pixels from then on.
  void set_pixel(int x, int y, Pixel p);
  void fill(Pixel p);
  // Direct access for bulk edits; call mark_changed() when done.
  uint8_t* mutable_pixels();
  void mark_changed();

  // The pixels, moved out: what is left is a transparent picture of the same size.
  std::vector<uint8_t> take_pixels();

  // Where its pixels come from again; set by the asset layer for pictures read from files.
  void set_source(Source source);
  const Source& source() const { return source_; }
  bool resident() const;
  // Drops the pixels when the source can make them again; true when it did. The renderer calls
  // it whenever it draws the picture from a current copy of its own.
  bool release_pixels() const;

  // A process-wide unique id (GPU caches key on it, never on the address) and the edit count.
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

 private:
  const std::vector<uint8_t>& resident_pixels() const;
  void make_resident() const;
  std::size_t byte_size() const;

  int width_;
  int height_;
  mutable std::vector<uint8_t> pixels_;
  mutable bool resident_ = true;
  mutable std::vector<uint8_t> alphas_;  // empty until asked for while not resident
  Source source_;
  uint64_t id_;
  uint64_t version_ = 0;
};

}  // namespace engine
