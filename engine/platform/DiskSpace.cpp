/*
 * Measures the free space that a path's file system leaves to ordinary users, and decides from it
 * whether a cache write may go ahead.
 */
#include "engine/platform/DiskSpace.h"

#include <sys/statvfs.h>

#include <system_error>

namespace engine {

std::optional<std::uint64_t> free_disk_bytes(const std::filesystem::path& path) {
  std::filesystem::path at = path;
  std::error_code ec;
  while (!at.empty() && !std::filesystem::exists(at, ec) && at != at.parent_path())
    at = at.parent_path();
  struct statvfs s {};
  if (at.empty() || statvfs(at.c_str(), &s) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(s.f_bavail) * s.f_frsize;
}

bool cache_may_write(const std::filesystem::path& dir, std::uint64_t bytes,
                     const FreeSpaceProbe& probe) {
  const std::optional<std::uint64_t> free = probe ? probe(dir) : free_disk_bytes(dir);
  // The size test comes first because the subtraction is unsigned: with 10 bytes free and 12
  // wanted, it would wrap to a huge number and pass.
  return free && *free >= bytes && *free - bytes >= kKeepFreeBytes;
}

}  // namespace engine
