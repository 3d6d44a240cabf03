/*
 * Holds RGBA8 pixels in one row-major byte buffer and tracks their identity and edits. Both
 * constructors take an id from a shared atomic counter, so textures can be made on several threads
 * at once. Each write through set_pixel(), fill() or mark_changed() raises the version, which with
 * the id tells whether a picture is still the same.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Starts at 1, so 0 stays free for a draw command recorded without a texture.
std::atomic<uint64_t> next_texture_id{1};

void check_size(int width, int height) {
  if (width < 0 || height < 0)
    throw std::invalid_argument("texture size " + std::to_string(width) + "x" +
                                std::to_string(height) + " is negative");
}

}  // namespace

Texture::Texture(int width, int height)
    : width_(width), height_(height), id_(next_texture_id.fetch_add(1)) {
  check_size(width, height);
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)), id_(next_texture_id.fetch_add(1)) {
  // Must precede the size comparison: -1 x -1 wraps to 1 as size_t, so a 4-byte buffer would
  // match.
  check_size(width, height);
  if (pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    throw std::invalid_argument("texture pixels do not match its size " + std::to_string(width) +
                                "x" + std::to_string(height));
}

Texture::Pixel Texture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Texture::set_pixel(int x, int y, Pixel p) {
  // A write outside the picture is dropped and leaves the version alone, so it causes no new
  // upload.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::copy(p.begin(), p.end(), &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4]);
  ++version_;
}

void Texture::fill(Pixel p) {
  for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(p.begin(), p.end(), &pixels_[i]);
  ++version_;
}

void Texture::mark_changed() {
  ++version_;
}

}  // namespace engine
