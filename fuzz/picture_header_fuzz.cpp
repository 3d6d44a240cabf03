// Picture bytes as a promotion download or a scene's PNG or JPEG brings them: the header check
// gives a size or nothing, and a picture within the feeds' cap decodes or fails cleanly; one
// beyond it is refused before anything is allocated for its pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const auto declared = engine::peek_image_size(data, size);
  if (declared && (declared->width <= 0 || declared->height <= 0)) __builtin_trap();
  try {
    const auto t = engine::decode_image_within(std::vector<uint8_t>(data, data + size), 2048);
    if (!declared || t->width() > 2048 || t->height() > 2048) __builtin_trap();
  } catch (const engine::AssetError&) {
  }
  return 0;
}
