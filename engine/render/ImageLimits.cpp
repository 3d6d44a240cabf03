/*
 * Reads a picture's declared size from its raw header bytes and lets a full decode start only when
 * that size is within the caller's limit. The PNG check is tried first, then the JPEG walk, and
 * either yields nullopt unless it finds a non-zero size. Because the size is tested before
 * decode_image is called, an oversized header is refused before pixel memory is needed.
 */
#include "engine/render/ImageLimits.h"

#include <algorithm>

#include "engine/core/Asset.h"
#include "engine/render/ImageCodec.h"

namespace engine {

namespace {

uint32_t be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
int be16(const uint8_t* p) {
  return (p[0] << 8) | p[1];
}

std::optional<ImageSize> png_size(const uint8_t* b, std::size_t n) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // The signature takes 8 bytes, the chunk length 4 and the chunk type 4, so width starts at byte
  // 16 and height at 20; 24 bytes are enough.
  if (n < 24 || !std::equal(kSignature, kSignature + 8, b)) return std::nullopt;
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
  const uint32_t w = be32(b + 16), h = be32(b + 20);
  if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) return std::nullopt;
  return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

// Walks the marker segments up to the first start-of-frame, which carries the size.
std::optional<ImageSize> jpeg_size(const uint8_t* b, std::size_t n) {
  if (n < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  std::size_t i = 2;
  while (i + 4 <= n) {
    if (b[i] != 0xFF) return std::nullopt;
    const uint8_t marker = b[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      i += 2;
      continue;
    }
    const int length = be16(b + i + 2);
    if (length < 2) return std::nullopt;
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // The frame header holds marker (2), length (2), precision (1), height (2) and width (2),
      // with height first.
      if (i + 9 > n) return std::nullopt;
      const int h = be16(b + i + 5), w = be16(b + i + 7);
      if (w == 0 || h == 0) return std::nullopt;
      return ImageSize{w, h};
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end or scan before a frame
    // The length counts its own two bytes but not the marker's: a segment at 2 with length 16 puts
    // the next marker at 20.
    i += 2 + static_cast<std::size_t>(length);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageSize> peek_image_size(const uint8_t* bytes, std::size_t size) {
  if (!bytes) return std::nullopt;
  if (auto s = png_size(bytes, size)) return s;
  return jpeg_size(bytes, size);
}

std::shared_ptr<Texture> decode_image_within(const std::vector<uint8_t>& bytes, int max_side,
                                             const std::string& name) {
  const auto size = peek_image_size(bytes.data(), bytes.size());
  if (!size) throw AssetError(name + ": not a PNG or JPEG picture");
  // A side equal to max_side passes.
  if (size->width > max_side || size->height > max_side)
    throw AssetError(name + ": picture of " + std::to_string(size->width) + " x " +
                     std::to_string(size->height) + " pixels is larger than " +
                     std::to_string(max_side) + " x " + std::to_string(max_side));
  return decode_image(bytes, name);
}

}  // namespace engine
