// Replacing a small file so that a reader (or the next run after a kill or power loss) sees the
// old bytes or the new ones, never half of each: write beside it, flush to disk, rename over.
// The file beside it is always created new (never opened through a link someone placed there);
// what a kill leaves of one is swept at the next start.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace engine {

// False (and the old file untouched) when any step fails.
bool write_file_atomic(const std::filesystem::path& file, std::string_view bytes);

enum class NewFile { Written, Taken, Failed };
// Like write_file_atomic, but never replaces anything: Taken (and nothing written) when `file`
// already exists, as a file, a folder or a link.
NewFile write_new_file(const std::filesystem::path& file, std::string_view bytes);

// Whether `name` is one of the files the writers above leave behind when they are killed.
bool is_partial_file_name(std::string_view name);
// Removes those directly in `dir` (links among them are removed, never followed); how many went.
// Only for a directory no other writer is using: the data directory under its lock.
std::size_t sweep_partial_files(const std::filesystem::path& dir);

}  // namespace engine
