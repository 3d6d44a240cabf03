// Room on the disk for what can be made again (caches): they never take the space the player's
// own data needs. A cache writes only while this much stays free after the write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace engine {

// What a settings write, the log and the descriptors of a run need, many times over.
inline constexpr std::uint64_t kKeepFreeBytes = 16u << 20;

// Bytes an unprivileged writer may still use on the file system of `path` (the nearest existing
// ancestor counts); nothing when it cannot be asked.
std::optional<std::uint64_t> free_disk_bytes(const std::filesystem::path& path);

// How a cache asks; tests hand in their own answer for a full disk.
using FreeSpaceProbe = std::function<std::optional<std::uint64_t>(const std::filesystem::path&)>;

// Whether `bytes` more can be written under `dir` and kKeepFreeBytes still stay free. A disk
// that cannot be asked counts as full: a cache is only worth its file when it costs nothing.
bool cache_may_write(const std::filesystem::path& dir, std::uint64_t bytes,
                     const FreeSpaceProbe& probe = free_disk_bytes);

}  // namespace engine
