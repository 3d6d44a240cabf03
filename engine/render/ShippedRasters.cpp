/*
 * Finds, or when recording writes, the raw pixels of rasterised SVGs in one directory. find() and
 * store() both go through locate(), which digests the file's bytes into a key text and the key
 * into a file name, so writer and reader agree without an index.
 */
#include "engine/render/ShippedRasters.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/render/RasterCache.h"  // the entry format

namespace engine {

namespace {

// The art files are a few kilobytes; anything far larger is no shipped picture.
constexpr std::uintmax_t kMaxSvgBytes = 4 << 20;

// FNV-1a: the same digest in the build's rasteriser and in every game binary, whatever library
// either was linked with.
uint64_t digest_of(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  // The cast matters where char is signed: bytes from 0x80 up would sign-extend and change the
  // digest between platforms.
  for (const char c : bytes) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
  return h;
}

}  // namespace

ShippedRasters::ShippedRasters(std::filesystem::path directory, bool record)
    : directory_(std::move(directory)), record_(record) {}

bool ShippedRasters::locate(const std::filesystem::path& file, int width, int height,
                            std::filesystem::path& entry, std::string& key) const {
  if (directory_.empty()) return false;
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // Checked before reading, so an oversized file is never loaded.
  if (ec || size > kMaxSvgBytes) return false;
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) return false;
  const uint64_t digest = digest_of(bytes);
  // The size is kept as asked: 64x0 and 64x64 are separate entries even if their pixels match.
  key = "svg|" + std::to_string(bytes.size()) + "|" + std::to_string(digest) + "|" +
        std::to_string(width) + "x" + std::to_string(height);
  char name[40];
  std::snprintf(name, sizeof name, "%016llx.rgba", static_cast<unsigned long long>(digest_of(key)));
  entry = directory_ / name;
  return true;
}

std::shared_ptr<Texture> ShippedRasters::find(const std::filesystem::path& file, int width,
                                              int height) const {
  // A recording instance never reads entries back.
  if (record_) return nullptr;
  std::filesystem::path entry;
  std::string key;
  if (!locate(file, width, height, entry, key)) return nullptr;
  auto t = read_raster_entry(entry, key);
  if (t) ++hits_;
  return t;
}

bool ShippedRasters::store(const std::filesystem::path& file, int width, int height,
                           const Texture& pixels) {
  std::filesystem::path entry;
  std::string key;
  // The chain stops at the first failure, so without recording no file is touched.
  if (!record_ || !locate(file, width, height, entry, key) ||
      !write_raster_entry(entry, key, pixels))
    return false;
  ++writes_;
  return true;
}

}  // namespace engine
