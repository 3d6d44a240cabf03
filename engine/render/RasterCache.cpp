// An entry is one file: a magic line, the key text (checked on read, so a hash collision or a
// stale entry is a miss, never wrong pixels), the size, then the RGBA rows.
#include "engine/render/RasterCache.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/render/ImageCodec.h"  // the size limit

namespace engine {

namespace {

// Finds and stores rasterised pictures as files in one directory, with a shipped set asked first.
// A lookup turns the source file and requested size into a key and an entry path, checks the
// entry's head and length, and returns a texture whose rows load later. A store takes the same key
// and path, then either waits in a pending list or goes to disk within a byte budget. One mutex
// guards the shared state; it is not recursive, so methods release it before calling others that
// lock it.
constexpr std::string_view kMagic = "RWRASTER1\n";

// Little-endian whatever the machine: bytes 00 05 00 00 give 5 << 8 = 1280. The top byte is
// widened to unsigned first, because shifting a value of 128 or more by 24 would not fit a signed
// int.
uint32_t get_u32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

void RasterCache::set_directory(std::filesystem::path directory) {
  std::lock_guard lock(mutex_);
  directory_ = std::move(directory);
  // The total belongs to the old directory, so the next write counts the new one afresh.
  stored_bytes_.reset();
  if (directory_.empty()) pending_.clear();
}

void RasterCache::set_free_space_probe(FreeSpaceProbe probe) {
  std::lock_guard lock(mutex_);
  probe_ = std::move(probe);
}

// The caller must hold the mutex. The directory is scanned once; after that write() adds to the
// total itself. A directory that cannot be opened counts as 0.
std::uint64_t RasterCache::stored_bytes() {
  if (!stored_bytes_) {
    std::uint64_t total = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(directory_, ec), end; !ec && it != end;
         it.increment(ec)) {
      const auto size = it->is_regular_file(ec) ? it->file_size(ec) : 0;
      if (!ec) total += size;
    }
    stored_bytes_ = total;
  }
  return *stored_bytes_;
}

void RasterCache::allow_writes() {
  std::vector<Pending> pending;
  {
    std::lock_guard lock(mutex_);
    writable_ = true;
    // Swapped out under the same lock that sets the flag, so a concurrent store() either queues
    // before the swap or sees the flag and writes directly. The writes run after the lock is
    // released because write() takes it again.
    pending.swap(pending_);
  }
  for (const Pending& p : pending) write(p);
}

void RasterCache::set_shipped(std::shared_ptr<ShippedRasters> shipped) {
  std::lock_guard lock(mutex_);
  shipped_ = std::move(shipped);
}

const ShippedRasters* RasterCache::shipped() const {
  std::lock_guard lock(mutex_);
  return shipped_.get();
}

bool RasterCache::enabled() const {
  std::lock_guard lock(mutex_);
  return !directory_.empty();
}

// Takes the mutex itself, so callers must not hold it. The key uses the size as asked, zeros
// included: a request for 64 x 0 contains "|64x0|" and is a different entry from 64 x 64.
bool RasterCache::locate(const std::filesystem::path& file, int width, int height,
                         std::filesystem::path& entry, std::string& key) const {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return false;
  const auto mtime = std::filesystem::last_write_time(file, ec);
  if (ec) return false;
  const auto where = std::filesystem::absolute(file, ec).lexically_normal();
  if (ec) return false;
  key = where.string() + "|" + std::to_string(width) + "x" + std::to_string(height) + "|" +
        // libc++ counts file times in 128 bits, which to_string does not take.
        std::to_string(static_cast<long long>(mtime.time_since_epoch().count())) + "|" +
        std::to_string(size);
  char name[32];
  std::snprintf(name, sizeof name, "%016zx.rgba", std::hash<std::string>{}(key));
  std::lock_guard lock(mutex_);
  if (directory_.empty()) return false;
  entry = directory_ / name;
  return true;
}

namespace {

// The size an entry holds, with `in` left at its first row; nothing when the entry is not for
// `key` or is no picture.
std::optional<std::pair<uint32_t, uint32_t>> read_raster_head(std::ifstream& in,
                                                              const std::string& key) {
  if (!in) return std::nullopt;
  // The closing newline is part of the comparison, so a key ending in "|12" does not match an
  // entry whose key ends in "|123".
  const std::string head = std::string(kMagic) + key + "\n";
  std::string got(head.size(), '\0');
  uint8_t dims[8];
  if (!in.read(got.data(), static_cast<std::streamsize>(got.size())) || got != head ||
      !in.read(reinterpret_cast<char*>(dims), sizeof dims))
    return std::nullopt;
  const uint32_t w = get_u32(dims), h = get_u32(dims + 4);
  // Checked before any caller sizes a buffer from these numbers, so a damaged head cannot ask for
  // a huge allocation.
  if (!fits_image_limit(w, h)) return std::nullopt;
  return std::pair{w, h};
}

// The entry's rows, or nothing when it no longer holds a picture for `key`.
std::vector<uint8_t> read_raster_rows(const std::filesystem::path& entry, const std::string& key) {
  // Opened and checked again because the entry may have been replaced or removed since the texture
  // was made.
  std::ifstream in(entry, std::ios::binary);
  const auto size = read_raster_head(in, key);
  if (!size) return {};
  std::vector<uint8_t> pixels(static_cast<std::size_t>(size->first) * size->second * 4);
  if (!in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size())))
    return {};
  return pixels;
}

}  // namespace

std::shared_ptr<Texture> read_raster_entry(const std::filesystem::path& entry,
                                           const std::string& key) {
  std::ifstream in(entry, std::ios::binary);
  const auto size = read_raster_head(in, key);
  if (!size) return nullptr;
  // Only the head is read now: the rows are read when the picture is first drawn or read.
  in.seekg(0, std::ios::end);
  const std::uint64_t rows = static_cast<std::uint64_t>(size->first) * size->second * 4;
  const auto length = in.tellg();
  const std::uint64_t head = kMagic.size() + key.size() + 1 + 8;
  // The length must match exactly, so a truncated entry is a miss now and not a failure at drawing
  // time. With a 30-character key the head is 10 + 30 + 1 + 8 = 49 bytes, and a 2 x 3 picture adds
  // 24, making 73.
  if (length < 0 || static_cast<std::uint64_t>(length) != head + rows) return nullptr;
  return std::make_shared<Texture>(static_cast<int>(size->first), static_cast<int>(size->second),
                                   [entry, key] { return read_raster_rows(entry, key); });
}

bool write_raster_entry(const std::filesystem::path& entry, const std::string& key,
                        const Texture& pixels) {
  // Width then height, low byte first, the order get_u32 reads them back in.
  uint8_t dims[8];
  const auto w = static_cast<uint32_t>(pixels.width());
  const auto h = static_cast<uint32_t>(pixels.height());
  for (int i = 0; i < 4; ++i) {
    dims[i] = static_cast<uint8_t>(w >> (8 * i));
    dims[4 + i] = static_cast<uint8_t>(h >> (8 * i));
  }
  const std::string head = std::string(kMagic) + key + "\n";
  std::error_code ec;
  std::filesystem::create_directories(entry.parent_path(), ec);
  return !ec &&
         write_file(entry, {std::span(reinterpret_cast<const uint8_t*>(head.data()), head.size()),
                            std::span<const uint8_t>(dims), std::span(pixels.data())});
}

std::shared_ptr<Texture> RasterCache::find(const std::filesystem::path& file, int width,
                                           int height) const {
  std::shared_ptr<ShippedRasters> shipped;
  {
    std::lock_guard lock(mutex_);
    // The copied pointer keeps the set alive while it is searched without the lock, even if
    // set_shipped() replaces it meanwhile. Pictures found there do not count as hits.
    shipped = shipped_;
  }
  if (shipped)
    if (auto t = shipped->find(file, width, height)) return t;
  std::filesystem::path entry;
  std::string key;
  if (!locate(file, width, height, entry, key)) return nullptr;
  auto t = read_raster_entry(entry, key);
  if (!t) return nullptr;
  std::lock_guard lock(mutex_);
  ++hits_;
  return t;
}

void RasterCache::store(const std::filesystem::path& file, int width, int height,
                        std::shared_ptr<const Texture> pixels) {
  std::shared_ptr<ShippedRasters> shipped;
  {
    std::lock_guard lock(mutex_);
    shipped = shipped_;
  }
  if (shipped && shipped->recording()) {
    if (pixels) shipped->store(file, width, height, *pixels);
    return;
  }
  Pending p;
  if (!pixels || !locate(file, width, height, p.entry, p.key)) return;
  p.pixels = std::move(pixels);
  {
    std::lock_guard lock(mutex_);
    // Until writes are allowed, the queued item shares ownership of the pixels and so keeps them
    // in memory.
    if (!writable_) {
      pending_.push_back(std::move(p));
      return;
    }
  }
  write(p);
}

void RasterCache::write(const Pending& p) {
  const std::uint64_t bytes = kMagic.size() + p.key.size() + 1 + 8 + p.pixels->data().size();
  {
    // A cache only saves time: it never takes the space a purchase or a picture needs.
    std::lock_guard lock(mutex_);
    // The space is claimed under the lock before the file is written, so parallel writers cannot
    // all pass on the same remaining room. A 1024 x 1024 picture has 4194304 bytes of rows, so 15
    // fit in 64 MB; a sixteenth goes over because of the heads.
    if (stored_bytes() + bytes > kMaxBytes ||
        !cache_may_write(p.entry.parent_path(), bytes, probe_))
      return;
    *stored_bytes_ += bytes;
  }
  // A cache that cannot be written only costs the next start its time.
  if (!write_raster_entry(p.entry, p.key, *p.pixels)) return;
  std::lock_guard lock(mutex_);
  ++writes_;
}

int64_t RasterCache::hits() const {
  std::lock_guard lock(mutex_);
  return hits_;
}

int64_t RasterCache::writes() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

}  // namespace engine
