// Image files and bytes to and from textures, through SDL2_image: PNG and JPEG both ways, SVG
// rasterised at a chosen size. Safe on any thread: only memory surfaces are involved.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// Encoded file bytes. Throws std::runtime_error when the picture cannot be encoded. A picture with
// no transparency (a screen capture) is written as 24-bit RGB with `alpha` Drop.
enum class PngAlpha { Keep, Drop };
std::vector<uint8_t> encode_png(const Texture& texture, PngAlpha alpha = PngAlpha::Keep);
std::vector<uint8_t> encode_png(const PixelRows& rows, PngAlpha alpha = PngAlpha::Keep);
// `quality` 1..100; JPEG has no alpha, so transparent pixels come out as their colour.
std::vector<uint8_t> encode_jpg(const Texture& texture, int quality = 90);

// PNG or JPEG bytes, within the image limit below by their header before anything is decoded.
// Throws AssetError naming `name`.
std::shared_ptr<Texture> decode_image(const std::vector<uint8_t>& bytes,
                                      const std::string& name = "image data");
std::shared_ptr<Texture> decode_image(const uint8_t* bytes, std::size_t size,
                                      const std::string& name = "image data");

class RasterCache;

// The largest picture the engine rasterises or decodes: up to kMaxImageSide pixels a side and
// kMaxImagePixels in all (64 MB of RGBA). Larger sizes are load errors, not crashes.
inline constexpr int64_t kMaxImageSide = 8192;
inline constexpr int64_t kMaxImagePixels = int64_t{4096} * 4096;
bool fits_image_limit(double width, double height);
// Throws AssetError "`name`: `what` is W x H pixels, above the limit of ..." when it does not fit.
void check_image_limit(double width, double height, const std::string& name,
                       const std::string& what);

// Reads a picture file; SVG files are rasterised at `width` x `height` pixels (0 for both: the
// SVG's own size; one of them 0: that side follows the aspect ratio), through `cache` when one
// is given. Throws AssetError whose message starts with `name` (the path as scene data wrote it).
std::shared_ptr<Texture> load_image_file(const std::filesystem::path& file, const std::string& name,
                                         int width = 0, int height = 0,
                                         RasterCache* cache = nullptr);

// The rows load_image_file gave for these arguments, made again (from the cache's entry, or the
// file) without storing anything; empty when they cannot be made any more.
std::vector<uint8_t> reload_image_file(const std::filesystem::path& file, const std::string& name,
                                       int width, int height, RasterCache* cache);

// Writes bytes to a file; false (and nothing half-written left behind) when it cannot. The
// file is written whole under another name and then renamed, so a reader never sees half of it.
bool write_file(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);
// The same for bytes in several pieces, written one after another.
bool write_file(const std::filesystem::path& file,
                std::initializer_list<std::span<const uint8_t>> pieces);

}  // namespace engine
