// RasterCache: rasterised SVG pixels kept on disk between runs, so a start decodes raw pixels
// instead of rasterising vector art again. An entry is keyed by the file, the size asked for and
// the file's modification time and length; a changed file simply misses. Safe on any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DiskSpace.h"
#include "engine/render/ShippedRasters.h"
#include "engine/render/Texture.h"

namespace engine {

// The entry format, shared with the rasters shipped with the game (ShippedRasters.h): a magic
// line, the key text (checked on read, so a hash collision or a stale entry is a miss, never
// wrong pixels), the size, then the RGBA rows. Null or false when the entry cannot be used. A
// texture read from an entry holds no pixels yet: they are read from it when first needed.
std::shared_ptr<Texture> read_raster_entry(const std::filesystem::path& entry,
                                           const std::string& key);
bool write_raster_entry(const std::filesystem::path& entry, const std::string& key,
                        const Texture& pixels);

class RasterCache {
 public:
  // Entries stop being written at this total (the shipped art takes a fraction of it), and
  // whenever a write would leave the disk with less than kKeepFreeBytes free.
  static constexpr std::uint64_t kMaxBytes = 64u << 20;

  // Entries live in `directory` (created when the first one is written); empty turns it off.
  // Reads work at once. Writes wait for allow_writes(): a run checks every input before it
  // touches its data directory, and rasters made before then are written when it allows.
  void set_directory(std::filesystem::path directory);
  void allow_writes();
  bool enabled() const;
  // Rasters installed with the game: found before this cache is asked, so shipped art never
  // lands in the data directory. A recording set takes every store() instead of this cache.
  void set_shipped(std::shared_ptr<ShippedRasters> shipped);
  const ShippedRasters* shipped() const;

  // The pixels of `file` rasterised at `width` x `height` as asked (0: the file's own size or
  // aspect), or null when there is no current entry.
  std::shared_ptr<Texture> find(const std::filesystem::path& file, int width, int height) const;
  void store(const std::filesystem::path& file, int width, int height,
             std::shared_ptr<const Texture> pixels);

  // How free space is measured (tests: a nearly full disk).
  void set_free_space_probe(FreeSpaceProbe probe);

  // Entries read and written so far (tests, benchmarks).
  int64_t hits() const;
  int64_t writes() const;

 private:
  struct Pending {
    std::filesystem::path entry;
    std::string key;
    std::shared_ptr<const Texture> pixels;
  };
  // The entry's file and the key text it must hold; false when `file` cannot be examined.
  bool locate(const std::filesystem::path& file, int width, int height,
              std::filesystem::path& entry, std::string& key) const;
  void write(const Pending& p);

  // Bytes of the entries in the directory, counted at the first write.
  std::uint64_t stored_bytes();

  mutable std::mutex mutex_;
  FreeSpaceProbe probe_ = free_disk_bytes;
  std::optional<std::uint64_t> stored_bytes_;
  std::filesystem::path directory_;
  bool writable_ = false;
  std::vector<Pending> pending_;
  std::shared_ptr<ShippedRasters> shipped_;
  mutable int64_t hits_ = 0;
  int64_t writes_ = 0;
};

}  // namespace engine
