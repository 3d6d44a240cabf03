/*
 * Keeps upload records as rows of one SQLite table, where the ascending id serves both as queue
 * order and as the handle for removal. push appends a row, oldest reads from the low end without
 * deleting, and remove_through deletes by id once the caller is done with a batch, so a record
 * that was read but not removed comes back on the next read. These queries go through a
 * short-lived Statement, which has to be finalized before the connection closes.
 */
#include "engine/platform/AnalyticsQueue.h"

#include <sqlite3.h>

#include <stdexcept>

namespace engine {

namespace {

// A prepared statement finalized on every path.
class Statement {
 public:
  // A failed prepare leaves stmt_ null; operator bool reports that, and sqlite3_finalize does
  // nothing on null.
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

std::unique_ptr<AnalyticsQueue> AnalyticsQueue::open(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(
      file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, and the message belongs to it, so the
    // text is copied before the close.
    const std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw std::runtime_error(file.string() + ": cannot open the analytics queue: " + why);
  }
  // q owns the connection from here on, so the throw below also closes it, after its message has
  // been built.
  std::unique_ptr<AnalyticsQueue> q(new AnalyticsQueue(db));
  sqlite3_busy_timeout(db, 1000);
  // Write-ahead log with normal sync: a killed process loses no committed row.
  if (!q->exec("PRAGMA journal_mode=WAL") || !q->exec("PRAGMA synchronous=NORMAL") ||
      !q->exec("CREATE TABLE IF NOT EXISTS events ("
               "id INTEGER PRIMARY KEY AUTOINCREMENT, record TEXT NOT NULL)"))
    throw std::runtime_error(file.string() +
                             ": cannot open the analytics queue: " + sqlite3_errmsg(db));
  return q;
}

AnalyticsQueue::~AnalyticsQueue() {
  sqlite3_close(db_);
}

bool AnalyticsQueue::exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool AnalyticsQueue::push(const std::string& record) {
  Statement s(db_, "INSERT INTO events(record) VALUES (?1)");
  if (!s) return false;
  sqlite3_bind_text(s.get(), 1, record.data(), static_cast<int>(record.size()), SQLITE_TRANSIENT);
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

// With rows 4, 5 and 7, a last_id of 5 leaves only 7. AUTOINCREMENT never reuses an id, so rows
// pushed after a batch was read lie above its last id and survive. Matching no row still counts as
// success.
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
