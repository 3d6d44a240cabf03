// SQL on a settings file through a connection of its own, as another program or tool would run
// it: for building fixtures and looking at what the store left on disk.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace engine::testing {

// Runs `sql` (any number of statements); the error message, or empty when it worked.
inline std::string sql_error(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open " + file.string();
  }
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  std::string message = rc == SQLITE_OK ? "" : (error ? error : "failed");
  sqlite3_free(error);
  sqlite3_close(db);
  return message;
}

// The first column of every row the query gives, one row per line.
inline std::string sql_text(const std::filesystem::path& file, const std::string& query) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
    sqlite3_exec(
        db, query.c_str(),
        [](void* out, int, char** values, char**) {
          auto& text = *static_cast<std::string*>(out);
          if (!text.empty()) text += "\n";
          text += values[0] ? values[0] : "";
          return 0;
        },
        &result, nullptr);
  }
  sqlite3_close(db);
  return result;
}

}  // namespace engine::testing
