// Reading a whole file that comes from outside the program with bounded cost: only regular files
// (never a device, a pipe or a directory, which can block or never end) of a size we name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

// The file's own problem without its name ("file not found", "not a regular file", ...): each
// loader puts the name and its own wording around it.
class FileReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text files the game reads (scenes, scripts, configurations, the build list, animations)
// are a few kilobytes; this leaves room for hand-made ones and stops a wrong file early.
inline constexpr std::uintmax_t kMaxTextFileBytes = 16u << 20;

std::string read_regular_file(const std::filesystem::path& file, std::uintmax_t max_bytes);

// "16 MB", "64 KB": a byte limit as error lines and docs state it.
std::string byte_size_text(std::uintmax_t bytes);

}  // namespace engine
