// SQLite side of the settings store: opening with damage detection, moving a damaged file aside,
// falling back to reading a file that cannot be written, converting the first table layout,
// loading the mirror and the prepared statements that every write goes through.
#include "engine/platform/SettingsStore.h"
#include "engine/platform/DamagedFile.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/Browser.h"
#endif

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
  void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Long enough to ride out another process's checkpoint, short enough not to hang start-up.
constexpr int kBusyTimeoutMs = 2000;

// The key is the table's b-tree key: there is no second structure that could disagree with the
// rows, so no damage can let a second row for one key in.
constexpr const char* kCreateTable =
    "CREATE TABLE settings("
    "key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, string_value TEXT) WITHOUT ROWID";
// The first layout kept rows in a rowid table with a separate unique index on the key. When that
// index lost entries, a write added a second row for its key. Newer rows have larger rowids, so
// copying in rowid order with replacement keeps each key's latest write.
constexpr const char* kConvertFirstLayout =
    "CREATE TABLE settings_converted("
    "key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, string_value TEXT) WITHOUT ROWID;"
    "INSERT OR REPLACE INTO settings_converted(key, int_value, string_value) "
    "SELECT key, int_value, string_value FROM settings NOT INDEXED "
    "WHERE key IS NOT NULL ORDER BY rowid;"
    "DROP TABLE settings;"
    "ALTER TABLE settings_converted RENAME TO settings;";
constexpr const char* kFirstLayoutIndex = "sqlite_autoindex_settings_1";
constexpr const char* kHasTable =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings'";
constexpr const char* kSelectAll = "SELECT key, int_value, string_value FROM settings";
constexpr const char* kSelectRowid = "SELECT rowid FROM settings";
constexpr const char* kSelectByRowid =
    "SELECT key, int_value, string_value FROM settings NOT INDEXED ORDER BY rowid";
constexpr const char* kSelectByKey =
    "SELECT key, int_value, string_value FROM settings ORDER BY key";
constexpr const char* kPutInt =
    "INSERT OR REPLACE INTO settings(key, int_value, string_value) VALUES(?1, ?2, NULL)";
constexpr const char* kPutString =
    "INSERT OR REPLACE INTO settings(key, int_value, string_value) VALUES(?1, NULL, ?2)";

// What a failed open step says about the file. Only SQLite's own verdict that the bytes are
// damaged moves a file aside; a file that merely cannot be written holds the child's data.
enum class Outcome { Ok, Damaged, Unwritable, Busy, Foreign };

Outcome classify(int rc) {
  if (sqlite_reports_damage(rc)) return Outcome::Damaged;
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return Outcome::Ok;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Outcome::Busy;
    default:  // read-only, full, I/O error, permissions, cannot open, out of memory
      return Outcome::Unwritable;
  }
}

// sqlite3_bind_text reads a null pointer as SQL NULL, which would turn "" into "no value".
int bind_text(sqlite3_stmt* stmt, int index, std::string_view text) {
  static const char kEmpty[] = "";
  return sqlite3_bind_text(stmt, index, text.empty() ? kEmpty : text.data(),
                           static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string column_text(sqlite3_stmt* stmt, int column) {
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return data ? std::string(data, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
              : std::string();
}

// SQLite's integrity check reports one problem per line and may list hundreds; the log wants one
// short line per event.
std::string one_line(std::string text) {
  constexpr size_t kMaxLength = 160;
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  if (text.size() > kMaxLength) text = text.substr(0, kMaxLength) + "...";
  return text;
}

fs::path with_suffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += std::string(suffix);
  return result;
}

bool exists_no_follow(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool has_nonempty_file(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0;
}

// Runs a pragma that answers with rows of text.
int pragma_rows(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  return sqlite3_exec(
      db, sql,
      [](void* out, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "");
        return 0;
      },
      &rows, nullptr);
}

}  // namespace

struct SettingsStore::Connection {
  DbPtr db;
  StmtPtr put_int;
  StmtPtr put_string;
  StmtPtr begin;
  StmtPtr commit;
};

struct SettingsStore::Attempt {
  Outcome outcome = Outcome::Ok;
  std::string reason;
  std::unique_ptr<Connection> connection;  // null when opened read-only
  Mirror mirror;
  std::vector<std::string> skipped_keys;
  std::string repaired;  // the integrity problem that converting the first layout mended
  bool converted = false;
};

SettingsStore::Attempt SettingsStore::try_open(const fs::path& file, Mode mode) {
  Attempt attempt;
  auto fail_as = [&](Outcome outcome, std::string reason) {
    attempt.outcome = outcome;
    attempt.reason = one_line(std::move(reason));
    attempt.connection.reset();
    attempt.mirror.clear();
    return std::move(attempt);
  };
  auto fail = [&](int rc, std::string reason) {
    const Outcome outcome = classify(rc);
    return fail_as(outcome == Outcome::Ok ? Outcome::Unwritable : outcome, std::move(reason));
  };
  const bool writing = mode == Mode::ReadWrite;

  sqlite3* raw = nullptr;
  int rc = SQLITE_OK;
  if (writing) {
    rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  } else {
    // Reading a WAL file needs its -shm, which a read-only directory cannot supply. With no WAL
    // content to replay, the main file alone is the whole store and may be read as immutable.
    rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK &&
        sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
            SQLITE_OK &&
        !has_nonempty_file(with_suffix(file, "-wal"))) {
      sqlite3_close_v2(raw);
      raw = nullptr;
      std::string uri = "file:";
      for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
          static const char kHex[] = "0123456789ABCDEF";
          uri += '%';
          uri += kHex[(c >> 4) & 0xf];
          uri += kHex[c & 0xf];
        } else {
          uri += c;
        }
      }
      uri += "?immutable=1";
      rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    }
  }
  DbPtr db(raw);
  if (rc != SQLITE_OK) return fail(rc, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
  sqlite3* d = db.get();
  sqlite3_extended_result_codes(d, 1);
  sqlite3_busy_timeout(d, kBusyTimeoutMs);
  // Closing the last connection normally checkpoints the WAL into the database and deletes it.
  // Until the file has proved sound that would rewrite, or delete, what we might set aside.
  sqlite3_db_config(d, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (writing && sqlite3_db_readonly(d, "main") == 1) {
    return fail(SQLITE_READONLY, "the file is read-only");
  }

  auto exec = [&](const char* sql) { return sqlite3_exec(d, sql, nullptr, nullptr, nullptr); };
  auto prepare = [&](const char* sql, StmtPtr& out) {
    sqlite3_stmt* stmt = nullptr;
    const int prc = sqlite3_prepare_v3(d, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    out.reset(stmt);
    return prc;
  };

  // Everything up to the switch to WAL only reads, so a file found damaged here goes aside with
  // exactly the bytes it had. The full integrity check also compares every index with its
  // table, which the quick check skips; the store is small, so it costs little (bench_store).
  std::vector<std::string> check;
  if ((rc = pragma_rows(d, "PRAGMA integrity_check", check)) != SQLITE_OK) {
    return fail(rc, sqlite3_errmsg(d));
  }
  StmtPtr probe;
  if ((rc = prepare(kHasTable, probe)) != SQLITE_OK) return fail(rc, sqlite3_errmsg(d));
  rc = sqlite3_step(probe.get());
  if (rc != SQLITE_ROW) return fail(rc, sqlite3_errmsg(d));
  const bool table_exists = sqlite3_column_int(probe.get(), 0) > 0;
  // A settings table with other columns is someone else's data: it fails here, before any write.
  if (table_exists && prepare(kSelectAll, probe) != SQLITE_OK) {
    return fail_as(Outcome::Foreign, sqlite3_errmsg(d));
  }
  const bool first_layout = table_exists && prepare(kSelectRowid, probe) == SQLITE_OK;
  probe.reset();

  if (check.size() != 1 || check.front() != "ok") {
    // Lost entries of the first layout's key index are mended by the conversion below, which
    // reads the rows without that index, as a read-only store does. Anything else is damage.
    const bool index_only =
        first_layout && std::all_of(check.begin(), check.end(), [](const auto& line) {
          return line.find(kFirstLayoutIndex) != std::string::npos;
        });
    const std::string problem = "integrity check: " + (check.empty() ? "no answer" : check.front());
    if (!index_only) return fail_as(Outcome::Damaged, problem);
    attempt.repaired = one_line(problem);
  }

  if (writing) {
    // A new, empty file: the switch to WAL writes its first page through a rollback journal,
    // with three syncs of the journal and the folder, which guard nothing an empty file has (a
    // torn first page fails the integrity check of the next open and goes aside). The page
    // itself is still synced, and the WAL's creation syncs the folder.
    std::vector<std::string> pages;
    if ((rc = pragma_rows(d, "PRAGMA page_count", pages)) != SQLITE_OK) {
      return fail(rc, sqlite3_errmsg(d));
    }
    if (pages.size() == 1 && pages.front() == "0" &&
        (rc = exec("PRAGMA journal_mode=MEMORY")) != SQLITE_OK) {
      return fail(rc, sqlite3_errmsg(d));
    }
    std::vector<std::string> journal_mode;
    if ((rc = pragma_rows(d, "PRAGMA journal_mode=WAL", journal_mode)) != SQLITE_OK) {
      return fail(rc, sqlite3_errmsg(d));
    }
    if (journal_mode.size() != 1 || journal_mode.front() != "wal") {
      return fail(SQLITE_CANTOPEN, "cannot use a write-ahead log (journal mode " +
                                       (journal_mode.empty() ? "?" : journal_mode.front()) + ")");
    }
    if ((rc = exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc, sqlite3_errmsg(d));
    if (!table_exists) {
      if ((rc = exec(kCreateTable)) != SQLITE_OK) return fail(rc, sqlite3_errmsg(d));
    } else if (first_layout) {
      if ((rc = exec("BEGIN IMMEDIATE")) == SQLITE_OK &&
          (rc = exec(kConvertFirstLayout)) == SQLITE_OK) {
        rc = exec("COMMIT");
      }
      if (rc != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(d);
        if (!sqlite3_get_autocommit(d)) exec("ROLLBACK");
        return fail(rc, "converting the table layout: " + message);
      }
      attempt.converted = true;
      check.clear();
      if ((rc = pragma_rows(d, "PRAGMA integrity_check", check)) != SQLITE_OK) {
        return fail(rc, sqlite3_errmsg(d));
      }
      if (check.size() != 1 || check.front() != "ok") {
        return fail_as(Outcome::Damaged, "integrity check after conversion: " +
                                             (check.empty() ? "no answer" : check.front()));
      }
    }
  }

  StmtPtr select;
  const bool by_rowid = first_layout && !attempt.converted;
  if (table_exists || writing) {
    if ((rc = prepare(by_rowid ? kSelectByRowid : kSelectByKey, select)) != SQLITE_OK) {
      return fail(rc, sqlite3_errmsg(d));
    }
  }
  std::string previous;
  bool first_row = true;
  while (select && (rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = select.get();
    std::string key = column_text(s, 0);
    // Rows come in key order from the table's own b-tree; a key that does not sort after the
    // one before it means that b-tree is broken, whatever the check said.
    if (!by_rowid) {
      if (!first_row && !(previous < key)) {
        return fail_as(Outcome::Damaged, "key \"" + key + "\" out of order");
      }
      previous = key;
      first_row = false;
    }
    const bool has_int = sqlite3_column_type(s, 1) == SQLITE_INTEGER;
    const bool has_text = sqlite3_column_type(s, 2) == SQLITE_TEXT;
    const sqlite3_int64 number = has_int ? sqlite3_column_int64(s, 1) : 0;
    const bool int_fits = number >= std::numeric_limits<int32_t>::min() &&
                          number <= std::numeric_limits<int32_t>::max();
    // Only this file's own writer fills the table; a row it could not have written is left in
    // the file untouched and ignored here. In rowid order a later row is a later write.
    if (has_int && !has_text && int_fits) {
      attempt.mirror.insert_or_assign(std::move(key), static_cast<int32_t>(number));
    } else if (has_text && !has_int) {
      attempt.mirror.insert_or_assign(std::move(key), column_text(s, 2));
    } else {
      attempt.mirror.erase(key);
      attempt.skipped_keys.push_back(std::move(key));
    }
  }
  if (select && rc != SQLITE_DONE) return fail(rc, sqlite3_errmsg(d));
  select.reset();

  if (!writing) return attempt;
  auto connection = std::make_unique<Connection>();
  if ((rc = prepare(kPutInt, connection->put_int)) != SQLITE_OK ||
      (rc = prepare(kPutString, connection->put_string)) != SQLITE_OK ||
      (rc = prepare("BEGIN IMMEDIATE", connection->begin)) != SQLITE_OK ||
      (rc = prepare("COMMIT", connection->commit)) != SQLITE_OK) {
    return fail(rc, sqlite3_errmsg(d));
  }
  sqlite3_db_config(d, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  connection->db = std::move(db);
  attempt.connection = std::move(connection);
  return attempt;
}

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& file, Log& log) {
  auto give_up = [&](const std::string& why) {
    return std::runtime_error("settings store " + file.string() + ": " + why);
  };
  DataDirLock lock = DataDirLock::acquire(file.parent_path());
  if (!lock.held()) {
    log.warning("settings: " + lock.problem() +
                "; a second copy of the game on this data directory would not be noticed");
  }

  Attempt attempt = try_open(file, Mode::ReadWrite);
  if (attempt.outcome == Outcome::Busy) {
    throw give_up("locked by another program (" + attempt.reason + ")");
  }
  if (attempt.outcome == Outcome::Foreign) {
    throw give_up("holds a settings table this game did not write (" + attempt.reason +
                  "); it was left as it is");
  }
  if (attempt.outcome == Outcome::Damaged) {
    fs::path aside;
    try {
      aside = move_damaged_aside(file);
    } catch (const fs::filesystem_error& e) {
      throw give_up("is damaged (" + attempt.reason + ") and cannot be moved aside: " + e.what());
    }
    log.warning("settings: " + file.string() + " is damaged (" + attempt.reason +
                "); moved it to " + aside.string() + " and started a fresh store");
    attempt = try_open(file, Mode::ReadWrite);
    if (attempt.outcome != Outcome::Ok) {
      throw give_up("a fresh store cannot be created (" + attempt.reason + ")");
    }
  }
  if (attempt.outcome == Outcome::Unwritable) {
    if (!exists_no_follow(file)) throw give_up("cannot be created (" + attempt.reason + ")");
    const std::string why = attempt.reason;
    Attempt reading = try_open(file, Mode::ReadOnly);
    if (reading.outcome != Outcome::Ok) {
      throw give_up("cannot be written (" + why + ") nor read (" + reading.reason +
                    "); nothing was changed");
    }
    attempt = std::move(reading);
    attempt.reason = why;
    log.error("settings: " + file.string() + " cannot be written (" + why +
              "); the game runs on the coins and unlocks stored there but saves nothing new "
              "until this is fixed");
  }
  if (attempt.converted) {
    if (attempt.repaired.empty()) {
      log.info("settings: " + file.string() + " converted to the current table layout");
    } else {
      log.warning("settings: " + file.string() + " had a damaged key index (" + attempt.repaired +
                  "); rebuilt the table keeping the latest value of each key");
    }
  }
  for (const std::string& key : attempt.skipped_keys) {
    log.warning("settings: ignored the unreadable value of key \"" + key + "\" in " +
                file.string());
  }
  return std::unique_ptr<SettingsStore>(
      new SettingsStore(file, log, std::move(lock), std::move(attempt)));
}

SettingsStore::SettingsStore(fs::path file, Log& log, DataDirLock lock, Attempt attempt)
    : file_(std::move(file)),
      log_(log),
      lock_(std::move(lock)),
      connection_(std::move(attempt.connection)),
      mirror_(std::move(attempt.mirror)),
      read_only_(connection_ == nullptr) {
  if (read_only_) {
    // The open already said so in the log; this episode of failures has had its line.
    failing_ = true;
    problem_ = attempt.reason;
  }
}

SettingsStore::~SettingsStore() = default;

int32_t SettingsStore::get_int(std::string_view key, int32_t def) const {
  const auto it = mirror_.find(key);
  if (it == mirror_.end()) return def;
  const int32_t* value = std::get_if<int32_t>(&it->second);
  return value ? *value : def;
}

std::string SettingsStore::get_string(std::string_view key, std::string_view def) const {
  const auto it = mirror_.find(key);
  if (it == mirror_.end()) return std::string(def);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(def);
}

bool SettingsStore::has_key(std::string_view key) const {
  return mirror_.contains(key);
}

SettingsStore::Batch& SettingsStore::Batch::set_int(std::string_view key, int32_t value) {
  changes_.emplace_back(std::string(key), value);
  return *this;
}

SettingsStore::Batch& SettingsStore::Batch::set_string(std::string_view key,
                                                       std::string_view value) {
  changes_.emplace_back(std::string(key), std::string(value));
  return *this;
}

bool SettingsStore::set_int(std::string_view key, int32_t value) {
  return commit(Batch().set_int(key, value));
}

bool SettingsStore::set_string(std::string_view key, std::string_view value) {
  return commit(Batch().set_string(key, value));
}

bool SettingsStore::commit(const Batch& batch) {
  if (batch.empty()) return true;
  if (!write_all(batch)) return false;
#ifdef __EMSCRIPTEN__
  // The file holds the write only in the page's memory until IndexedDB has a copy of it.
  browser::persist();
#endif
  for (const auto& [key, value] : batch.changes_) {
    const auto it = mirror_.find(key);
    if (it != mirror_.end()) {
      it->second = value;
    } else {
      mirror_.emplace(key, value);
    }
  }
  if (failing_) {
    failing_ = false;
    problem_.clear();
    log_.info("settings: writes to " + file_.string() + " work again");
  }
  return true;
}

bool SettingsStore::write_all(const Batch& batch) {
  const std::string& first_key = batch.changes_.front().first;
  if (read_only_) {
    failed(first_key, problem_);
    return false;
  }
  sqlite3* db = connection_->db.get();
  auto run = [&](sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc;
  };
  // A single statement is already its own transaction.
  const bool grouped = batch.changes_.size() > 1;
  if (grouped && run(connection_->begin.get()) != SQLITE_DONE) {
    failed(first_key, sqlite3_errmsg(db));
    return false;
  }
  int rc = SQLITE_DONE;
  std::string_view failed_key = first_key;
  std::string reason;
  for (const auto& [key, value] : batch.changes_) {
    const int32_t* number = std::get_if<int32_t>(&value);
    sqlite3_stmt* stmt = number ? connection_->put_int.get() : connection_->put_string.get();
    rc = bind_text(stmt, 1, key);
    if (rc == SQLITE_OK) {
      rc = number ? sqlite3_bind_int(stmt, 2, *number)
                  : bind_text(stmt, 2, std::get<std::string>(value));
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) reason = sqlite3_errmsg(db);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) {
      failed_key = key;
      break;
    }
  }
  if (grouped && rc == SQLITE_DONE && run(connection_->commit.get()) != SQLITE_DONE) {
    rc = SQLITE_ERROR;
    reason = sqlite3_errmsg(db);
  }
  if (rc == SQLITE_DONE) return true;
  // A failed statement or commit may leave the transaction open; nothing of it may stay.
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  failed(failed_key, reason);
  return false;
}

void SettingsStore::failed(std::string_view key, std::string reason) {
  if (failing_) return;
  failing_ = true;
  problem_ = std::move(reason);
  const std::string message = "settings: could not store \"" + std::string(key) + "\" in " +
                              file_.string() + ": " + problem_ +
                              "; later failures are not logged until a write succeeds";
  log_.error(message);
  if (failure_listener_) failure_listener_(problem_);
}

void SettingsStore::set_failure_listener(std::function<void(const std::string&)> listener) {
  failure_listener_ = std::move(listener);
  if (failing_ && failure_listener_) failure_listener_(problem_);
}

std::vector<SettingsStore::Entry> SettingsStore::entries() const {
  std::vector<Entry> result;
  result.reserve(mirror_.size());
  for (const auto& [key, value] : mirror_) {
    if (const int32_t* number = std::get_if<int32_t>(&value)) {
      result.push_back({key, true, *number, {}});
    } else {
      result.push_back({key, false, 0, std::get<std::string>(value)});
    }
  }
  return result;
}

}  // namespace engine
