// Replacing a small file so that a reader (or the next run after a kill or power loss) sees the
// old bytes or the new ones, never half of each: write beside it, flush to disk, rename over.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// False (and the old file untouched) when any step fails.
bool write_file_atomic(const std::filesystem::path& file, std::string_view bytes);

}  // namespace engine
