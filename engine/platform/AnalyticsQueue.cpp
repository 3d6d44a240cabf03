/*
 * Stores each analytics record as one row of a SQLite table, whose growing ids give the order of
 * upload. Opening prepares and checks the database, and retries once with a fresh file if the old
 * one is damaged. After that, push appends at the end, oldest reads a batch from the front without
 * removing it, and remove_through deletes up to the last id of that batch. Each operation prepares
 * its own statement and finalizes it before returning.
 */
#include "engine/platform/AnalyticsQueue.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string_view>

#include "engine/platform/DamagedFile.h"

namespace engine {

namespace {

// A prepared statement finalized on every path.
class Statement {
 public:
  // A failed prepare leaves stmt_ null, which callers test through operator bool; finalizing null
  // is harmless.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

std::unique_ptr<AnalyticsQueue> AnalyticsQueue::open(const std::filesystem::path& file,
                                                     std::filesystem::path* moved_aside) {
  for (int attempt = 0;; ++attempt) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // From here the queue owns the connection and closes it; after a failed open, db still has to
    // be closed by hand below.
    std::unique_ptr<AnalyticsQueue> q(rc == SQLITE_OK ? new AnalyticsQueue(db) : nullptr);
    if (q) rc = q->prepare_file();
    if (rc == SQLITE_OK) return q;
    // Copied before the connection is closed, because the message belongs to it.
    const std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (q)
      q.reset();
    else
      sqlite3_close(db);
    // A file SQLite calls damaged would fail every later run too, keeping events for one run
    // only; a file that merely cannot be written now is left as it is.
    if (attempt == 0 && sqlite_reports_damage(rc) && file != ":memory:") {
      try {
        const auto aside = move_damaged_aside(file);
        if (moved_aside) *moved_aside = aside;
        continue;
      } catch (const std::filesystem::filesystem_error& e) {
        throw std::runtime_error(file.string() + ": the analytics queue is damaged (" + why +
                                 ") and cannot be moved aside: " + e.code().message());
      }
    }
    throw std::runtime_error(file.string() + ": cannot open the analytics queue: " + why);
  }
}

int AnalyticsQueue::prepare_file() {
  sqlite3_extended_result_codes(db_, 1);
  // Waits up to a second for a lock held by another connection before giving up as busy.
  sqlite3_busy_timeout(db_, 1000);
  // Write-ahead log with normal sync: a killed process loses no committed row.
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                          "CREATE TABLE IF NOT EXISTS events ("
                          "id INTEGER PRIMARY KEY AUTOINCREMENT, record TEXT NOT NULL)"})
    if (const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
      return rc;
  // Damage inside pages that the statements above never read shows only in the check.
  bool sound = true;
  const int rc = sqlite3_exec(
      db_, "PRAGMA quick_check",
      [](void* ok, int, char** values, char**) {
        // A sound database yields the single row "ok"; other rows describe problems, and one of
        // them is enough to clear the flag. Returning 0 lets the check go on.
        if (!values[0] || std::string_view(values[0]) != "ok") *static_cast<bool*>(ok) = false;
        return 0;
      },
      &sound, nullptr);
  if (rc != SQLITE_OK) return rc;
  return sound ? SQLITE_OK : SQLITE_CORRUPT;
}

AnalyticsQueue::~AnalyticsQueue() {
  // Closing succeeds only with no statement outstanding, which holds because each Statement is
  // local to its method.
  sqlite3_close(db_);
}

bool AnalyticsQueue::push(const std::string& record) {
  Statement s(db_, "INSERT INTO events(record) VALUES (?1)");
  if (!s) return false;
  sqlite3_bind_text(s.get(), 1, record.data(), static_cast<int>(record.size()), SQLITE_TRANSIENT);
  // With no transaction open, the insert commits by itself, so SQLITE_DONE means the row is
  // stored.
  return sqlite3_step(s.get()) == SQLITE_DONE;
}

std::vector<std::pair<int64_t, std::string>> AnalyticsQueue::oldest(int count) const {
  std::vector<std::pair<int64_t, std::string>> out;
  Statement s(db_, "SELECT id, record FROM events ORDER BY id LIMIT ?1");
  if (!s) return out;
  sqlite3_bind_int(s.get(), 1, count);
  while (sqlite3_step(s.get()) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
    out.emplace_back(sqlite3_column_int64(s.get(), 0), text ? text : "");
  }
  return out;
}

// AUTOINCREMENT never reuses an id, so events pushed during an upload stay: with rows 3 to 5 sent
// and 6 added meanwhile, removing through 5 leaves 6.
bool AnalyticsQueue::remove_through(int64_t last_id) {
  Statement s(db_, "DELETE FROM events WHERE id <= ?1");
  if (!s) return false;
  sqlite3_bind_int64(s.get(), 1, last_id);
  return sqlite3_step(s.get()) == SQLITE_DONE;
}

int64_t AnalyticsQueue::size() const {
  Statement s(db_, "SELECT COUNT(*) FROM events");
  if (!s || sqlite3_step(s.get()) != SQLITE_ROW) return 0;
  return sqlite3_column_int64(s.get(), 0);
}

}  // namespace engine
