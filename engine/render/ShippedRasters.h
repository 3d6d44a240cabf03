// ShippedRasters: SVG art rasterised when the game is built, at the sizes its scenes ask for, and
// installed with the assets, so even the first start after installing decodes raw pixels. An entry
// is named by the SVG's bytes and the size asked for: an edited picture, or art outside the
// shipped set, simply misses and is rasterised at load (and cached by RasterCache) as before.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class ShippedRasters {
 public:
  // Reads entries from `directory`; with `record`, store() writes every raster made into it
  // instead (the build's rasteriser, tools/rasterise_art.cpp).
  explicit ShippedRasters(std::filesystem::path directory, bool record = false);

  bool recording() const { return record_; }
  const std::filesystem::path& directory() const { return directory_; }

  // The pixels of `file` rasterised at `width` x `height` as asked (0: the file's own size or
  // aspect), or null when none was shipped for these bytes and this size.
  std::shared_ptr<Texture> find(const std::filesystem::path& file, int width, int height) const;
  bool store(const std::filesystem::path& file, int width, int height, const Texture& pixels);

  int64_t hits() const { return hits_; }
  int64_t writes() const { return writes_; }

 private:
  // The entry's file and its key text; false when `file` cannot be read.
  bool locate(const std::filesystem::path& file, int width, int height,
              std::filesystem::path& entry, std::string& key) const;

  std::filesystem::path directory_;
  bool record_;
  mutable std::atomic<int64_t> hits_{0};
  std::atomic<int64_t> writes_{0};
};

}  // namespace engine
