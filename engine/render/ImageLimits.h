// Pictures from outside the game (downloads, files a download wrote) are checked before they are
// decoded: the header gives the picture's size, and a picture larger than the caller allows is
// refused without allocating its pixels. PNG and JPEG only, as the decoders read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

struct ImageSize {
  int width = 0;
  int height = 0;
};

// The size a PNG or JPEG header declares; nullopt for anything else or a truncated header.
std::optional<ImageSize> peek_image_size(const uint8_t* bytes, std::size_t size);

// decode_image, after checking that the bytes are a PNG or JPEG picture of at most `max_side`
// pixels on either side. Throws AssetError naming `name` and the problem.
std::shared_ptr<Texture> decode_image_within(const std::vector<uint8_t>& bytes, int max_side,
                                             const std::string& name = "image data");

}  // namespace engine
