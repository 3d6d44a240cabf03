/*
 * Stores a picture's RGBA8 bytes and moves them between two states, resident in memory or absent
 * until a reader needs them. Whole-pixel reads go through make_resident(), which refills the
 * buffer from the source or with zeros. Edits and take_pixels() first load the bytes, then drop
 * the source and the alpha plane, since neither would match the picture any more.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

std::atomic<uint64_t> next_texture_id{1};

void check_size(int width, int height) {
  if (width < 0 || height < 0)
    throw std::invalid_argument("texture size " + std::to_string(width) + "x" +
                                std::to_string(height) + " is negative");
}

}  // namespace

Texture::Texture(int width, int height)
    : width_(width), height_(height), id_(next_texture_id.fetch_add(1)) {
  // Checked before byte_size(), where a negative side cast to size_t would become a huge count.
  check_size(width, height);
  pixels_.assign(byte_size(), 0);
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)), id_(next_texture_id.fetch_add(1)) {
  check_size(width, height);
  if (pixels_.size() != byte_size())
    throw std::invalid_argument("texture pixels do not match its size " + std::to_string(width) +
                                "x" + std::to_string(height));
}

Texture::Texture(int width, int height, Source source)
    : width_(width),
      height_(height),
      resident_(false),
      source_(std::move(source)),
      id_(next_texture_id.fetch_add(1)) {
  check_size(width, height);
}

std::size_t Texture::byte_size() const {
  return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
}

void Texture::make_resident() const {
  if (resident_) return;
  pixels_ = source_ ? source_() : std::vector<uint8_t>();
  // A missing source or a result of the wrong length gives zeros, so readers can index width *
  // height * 4 bytes.
  if (pixels_.size() != byte_size()) pixels_.assign(byte_size(), 0);
  resident_ = true;
}

const std::vector<uint8_t>& Texture::resident_pixels() const {
  make_resident();
  return pixels_;
}

Texture::Pixel Texture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* p = &data()[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

uint8_t Texture::alpha(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // Texel index, four bytes each in pixels_: at width 4, (1, 2) is texel 9 and its alpha is byte
  // 39.
  const std::size_t at = static_cast<std::size_t>(y) * width_ + x;
  if (resident_) return pixels_[at * 4 + 3];
  if (alphas_.empty()) {
    make_resident();
    alphas_.resize(byte_size() / 4);
    for (std::size_t i = 0; i < alphas_.size(); ++i) alphas_[i] = pixels_[i * 4 + 3];
    // The swap frees the memory, which clear() would not have to do. Later calls read the plane
    // without running the source again.
    std::vector<uint8_t>().swap(pixels_);
    resident_ = false;
  }
  return alphas_[at];
}

uint8_t* Texture::mutable_pixels() {
  // Must come before the source is dropped, or an absent picture would turn transparent. With no
  // source, release_pixels() then refuses to discard the edits.
  make_resident();
  source_ = nullptr;
  std::vector<uint8_t>().swap(alphas_);
  return pixels_.data();
}

void Texture::set_pixel(int x, int y, Pixel p) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::copy(p.begin(), p.end(), &mutable_pixels()[(static_cast<std::size_t>(y) * width_ + x) * 4]);
  ++version_;
}

void Texture::fill(Pixel p) {
  uint8_t* px = mutable_pixels();
  for (std::size_t i = 0; i < byte_size(); i += 4) std::copy(p.begin(), p.end(), px + i);
  ++version_;
}

void Texture::mark_changed() {
  ++version_;
}

std::vector<uint8_t> Texture::take_pixels() {
  make_resident();
  std::vector<uint8_t> out;
  out.swap(pixels_);
  std::vector<uint8_t>().swap(alphas_);
  source_ = nullptr;
  // The emptied buffer counts as absent, so the next read fills it with zeros.
  resident_ = false;
  ++version_;
  return out;
}

void Texture::set_source(Source source) {
  source_ = std::move(source);
}

bool Texture::resident() const {
  return resident_;
}

bool Texture::release_pixels() const {
  if (!resident_ || !source_) return false;
  std::vector<uint8_t>().swap(pixels_);
  resident_ = false;
  return true;
}

}  // namespace engine
