// A SQLite file that SQLite itself reports as damaged is moved aside, with its companions, and a
// fresh one started: the damaged bytes stay for a parent or a developer to look at, and nothing
// of a stale write-ahead log is ever replayed into the new file.
#pragma once

#include <filesystem>

namespace engine {

// SQLITE_CORRUPT or SQLITE_NOTADB (extended codes included): the only verdicts that move a file.
bool sqlite_reports_damage(int rc);

// Renames `file` and its -wal, -shm and -journal to the first free `<file>.damaged-<n>`; returns
// the new name. Throws std::filesystem::filesystem_error when a rename fails.
std::filesystem::path move_damaged_aside(const std::filesystem::path& file);

}  // namespace engine
