// SQLite side of the settings store: opening with damage detection, moving a damaged file aside,
// loading the mirror and the two prepared upserts that every write goes through.
#include "engine/platform/SettingsStore.h"

#include <sqlite3.h>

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

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, string_value TEXT)";
constexpr const char* kHasTable =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings'";
constexpr const char* kSelectAll = "SELECT key, int_value, string_value FROM settings";
constexpr const char* kPutInt =
    "INSERT OR REPLACE INTO settings(key, int_value, string_value) VALUES(?1, ?2, NULL)";
constexpr const char* kPutString =
    "INSERT OR REPLACE INTO settings(key, int_value, string_value) VALUES(?1, NULL, ?2)";

// What a failed SQLite call says about the file.
enum class Outcome { Ok, Damaged, Busy, Failed };

Outcome classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return Outcome::Ok;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_READONLY:
    case SQLITE_ERROR:  // e.g. a settings table whose columns are not ours
      return Outcome::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Outcome::Busy;
    default:
      return Outcome::Failed;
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

// SQLite's quick check reports one problem per line and may list hundreds; the log wants one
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

// Renames the file and its SQLite companions to the first free `<file>.damaged-<n>`. The
// companions go along so that a stale WAL is never replayed into the fresh store.
fs::path move_aside(const fs::path& file) {
  fs::path aside;
  for (int n = 1;; ++n) {
    aside = with_suffix(file, ".damaged-" + std::to_string(n));
    bool taken = false;
    for (const char* companion : {"", "-wal", "-shm", "-journal"}) {
      taken = taken || exists_no_follow(with_suffix(aside, companion));
    }
    if (!taken) break;
  }
  fs::rename(file, aside);
  for (const char* companion : {"-wal", "-shm", "-journal"}) {
    const fs::path from = with_suffix(file, companion);
    if (exists_no_follow(from)) fs::rename(from, with_suffix(aside, companion));
  }
  return aside;
}

}  // namespace

struct SettingsStore::Connection {
  DbPtr db;
  StmtPtr put_int;
  StmtPtr put_string;
};

struct SettingsStore::Attempt {
  Outcome outcome = Outcome::Ok;
  std::string reason;
  std::unique_ptr<Connection> connection;
  Mirror mirror;
  std::vector<std::string> skipped_keys;
};

SettingsStore::Attempt SettingsStore::try_open(const fs::path& file) {
  Attempt attempt;
  auto fail = [&](int rc, std::string reason) {
    attempt.outcome = classify(rc);
    if (attempt.outcome == Outcome::Ok) attempt.outcome = Outcome::Damaged;
    attempt.reason = one_line(std::move(reason));
    attempt.connection.reset();
    attempt.mirror.clear();
    return std::move(attempt);
  };

  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  DbPtr db(raw);
  if (rc != SQLITE_OK) return fail(rc, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
  sqlite3* d = db.get();
  sqlite3_extended_result_codes(d, 1);
  sqlite3_busy_timeout(d, kBusyTimeoutMs);
  // Closing the last connection normally checkpoints the WAL into the database and deletes it.
  // Until the file has proved sound that would rewrite, or delete, what we are about to set aside.
  sqlite3_db_config(d, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(d, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");

  auto exec = [&](const char* sql) { return sqlite3_exec(d, sql, nullptr, nullptr, nullptr); };
  auto prepare = [&](const char* sql, StmtPtr& out) {
    sqlite3_stmt* stmt = nullptr;
    const int prc = sqlite3_prepare_v3(d, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    out.reset(stmt);
    return prc;
  };

  // Everything up to the switch to WAL only reads, so a file found damaged here goes aside with
  // exactly the bytes it had. The quick check is the first statement that parses the header.
  std::vector<std::string> check;
  rc = sqlite3_exec(
      d, "PRAGMA quick_check",
      [](void* out, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "");
        return 0;
      },
      &check, nullptr);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(d));
  if (check.size() != 1 || check.front() != "ok") {
    return fail(SQLITE_CORRUPT, "quick check: " + (check.empty() ? "no answer" : check.front()));
  }
  StmtPtr select;
  StmtPtr has_table;
  if ((rc = prepare(kHasTable, has_table)) != SQLITE_OK) return fail(rc, sqlite3_errmsg(d));
  rc = sqlite3_step(has_table.get());
  if (rc != SQLITE_ROW) return fail(rc, sqlite3_errmsg(d));
  const bool table_exists = sqlite3_column_int(has_table.get(), 0) > 0;
  has_table.reset();
  // A settings table with other columns is someone else's data: it fails here, before any write.
  if (table_exists && (rc = prepare(kSelectAll, select)) != SQLITE_OK) {
    return fail(rc, sqlite3_errmsg(d));
  }

  std::string journal_mode;
  rc = sqlite3_exec(
      d, "PRAGMA journal_mode=WAL",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] ? values[0] : "";
        return 0;
      },
      &journal_mode, nullptr);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(d));
  if (journal_mode != "wal") {
    return fail(SQLITE_CANTOPEN,
                "cannot use a write-ahead log (journal mode " + journal_mode + ")");
  }
  if ((rc = exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc, sqlite3_errmsg(d));
  if (!table_exists) {
    if ((rc = exec(kCreateTable)) != SQLITE_OK) return fail(rc, sqlite3_errmsg(d));
    if ((rc = prepare(kSelectAll, select)) != SQLITE_OK) return fail(rc, sqlite3_errmsg(d));
  }

  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = select.get();
    std::string key = column_text(s, 0);
    const bool has_int = sqlite3_column_type(s, 1) == SQLITE_INTEGER;
    const bool has_text = sqlite3_column_type(s, 2) == SQLITE_TEXT;
    const sqlite3_int64 number = has_int ? sqlite3_column_int64(s, 1) : 0;
    const bool int_fits = number >= std::numeric_limits<int32_t>::min() &&
                          number <= std::numeric_limits<int32_t>::max();
    // Only this file's own writer fills the table; a row it could not have written is left in
    // the file untouched and ignored here.
    if (has_int && !has_text && int_fits) {
      attempt.mirror.emplace(std::move(key), static_cast<int32_t>(number));
    } else if (has_text && !has_int) {
      attempt.mirror.emplace(std::move(key), column_text(s, 2));
    } else {
      attempt.skipped_keys.push_back(std::move(key));
    }
  }
  if (rc != SQLITE_DONE) return fail(rc, sqlite3_errmsg(d));
  select.reset();

  auto connection = std::make_unique<Connection>();
  if ((rc = prepare(kPutInt, connection->put_int)) != SQLITE_OK ||
      (rc = prepare(kPutString, connection->put_string)) != SQLITE_OK) {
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
  Attempt attempt = try_open(file);
  if (attempt.outcome == Outcome::Busy) {
    throw give_up("locked by another process (" + attempt.reason + ")");
  }
  if (attempt.outcome != Outcome::Ok) {
    if (attempt.outcome == Outcome::Failed || !exists_no_follow(file)) {
      throw give_up("cannot be created (" + attempt.reason + ")");
    }
    fs::path aside;
    try {
      aside = move_aside(file);
    } catch (const fs::filesystem_error& e) {
      throw give_up("is damaged (" + attempt.reason + ") and cannot be moved aside: " + e.what());
    }
    log.warning("settings: " + file.string() + " is damaged or unreadable (" + attempt.reason +
                "); moved it to " + aside.string() + " and started a fresh store");
    attempt = try_open(file);
    if (attempt.outcome != Outcome::Ok) {
      throw give_up("a fresh store cannot be created (" + attempt.reason + ")");
    }
  }
  for (const std::string& key : attempt.skipped_keys) {
    log.warning("settings: ignored the unreadable value of key \"" + key + "\" in " +
                file.string());
  }
  return std::unique_ptr<SettingsStore>(
      new SettingsStore(file, log, std::move(attempt.connection), std::move(attempt.mirror)));
}

SettingsStore::SettingsStore(fs::path file, Log& log, std::unique_ptr<Connection> connection,
                             Mirror mirror)
    : file_(std::move(file)),
      log_(log),
      connection_(std::move(connection)),
      mirror_(std::move(mirror)) {}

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

void SettingsStore::set_int(std::string_view key, int32_t value) {
  remember(key, value);
}

void SettingsStore::set_string(std::string_view key, std::string_view value) {
  remember(key, std::string(value));
}

bool SettingsStore::has_key(std::string_view key) const {
  return mirror_.contains(key);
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

void SettingsStore::remember(std::string_view key, Value value) {
  persist(key, value);
  const auto it = mirror_.find(key);
  if (it != mirror_.end()) {
    it->second = std::move(value);
  } else {
    mirror_.emplace(std::string(key), std::move(value));
  }
}

void SettingsStore::persist(std::string_view key, const Value& value) {
  const int32_t* number = std::get_if<int32_t>(&value);
  sqlite3_stmt* stmt = number ? connection_->put_int.get() : connection_->put_string.get();
  int rc = bind_text(stmt, 1, key);
  if (rc == SQLITE_OK) {
    rc = number ? sqlite3_bind_int(stmt, 2, *number)
                : bind_text(stmt, 2, std::get<std::string>(value));
  }
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) {
    log_.error("settings: could not store \"" + std::string(key) + "\" in " + file_.string() +
               ": " + sqlite3_errmsg(connection_->db.get()));
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

}  // namespace engine
