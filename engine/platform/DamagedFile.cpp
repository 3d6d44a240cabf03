/*
 * Recognises the result codes with which SQLite reports a damaged database, and renames such a
 * database and its side files together to an unused numbered name.
 */
#include "engine/platform/DamagedFile.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

fs::path with_suffix(const fs::path& file, const std::string& suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

// A dangling symbolic link still counts as existing, since the link itself is examined and not its
// target.
bool exists_no_follow(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

// Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff
// is 11, SQLITE_CORRUPT.
bool sqlite_reports_damage(int rc) {
  return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

fs::path move_damaged_aside(const fs::path& file) {
  fs::path aside;
  for (int n = 1;; ++n) {
    aside = with_suffix(file, ".damaged-" + std::to_string(n));
    // A number is also taken when just a companion of it remains, because rename would silently
    // replace that file.
    bool taken = exists_no_follow(aside);
    for (const char* companion : kCompanions)
      taken = taken || exists_no_follow(with_suffix(aside, companion));
    if (!taken) break;
  }
  fs::rename(file, aside);
  for (const char* companion : kCompanions) {
    const fs::path from = with_suffix(file, companion);
    if (exists_no_follow(from)) fs::rename(from, with_suffix(aside, companion));
  }
  return aside;
}

}  // namespace engine
