/*
 * Checks a path's kind and size before opening it, so a rejected file costs neither a blocking
 * open nor a large buffer, then reads the content in one call sized by that measurement.
 */
#include "engine/platform/FileRead.h"

#include <fstream>
#include <iterator>

namespace engine {

// Only exact multiples are shortened: 2048 gives "2 KB", but 1536 gives "1536 bytes".
std::string byte_size_text(std::uintmax_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

std::string read_regular_file(const std::filesystem::path& file, std::uintmax_t max_bytes) {
  std::error_code ec;
  // status follows symbolic links, so a link to a regular file is accepted.
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) throw FileReadError("file not found");
  if (!std::filesystem::is_regular_file(status))
    throw FileReadError("not a regular file (devices, pipes and folders are not read)");
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) throw FileReadError("cannot be read");
  if (size > max_bytes)
    throw FileReadError("larger than the limit of " + byte_size_text(max_bytes));
  std::ifstream in(file, std::ios::binary);
  if (!in) throw FileReadError("cannot be read");
  std::string text;
  text.resize(static_cast<std::size_t>(size));
  in.read(text.data(), static_cast<std::streamsize>(size));
  // A file that grew since it was measured is cut at the limit we checked, never read on.
  text.resize(static_cast<std::size_t>(in.gcount()));
  // A file that shrank since it was measured sets the end and fail bits but not the bad bit, so
  // its shorter text is returned rather than an error.
  if (in.bad()) throw FileReadError("cannot be read");
  return text;
}

}  // namespace engine
