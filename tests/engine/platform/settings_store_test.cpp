// Settings store contract against a real SQLite file: typed reads and defaults, replacement
// across types, persistence across reopen, damaged files moved aside, refused writes reported.
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>

#include "tests/engine/platform/Forked.h"
#include "tests/engine/platform/Sql.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/LogLines.h"

namespace engine {
namespace {

using engine::testing::ChildLimits;
using engine::testing::ForkedResult;
using engine::testing::give_to_child;
using engine::testing::limit_file_size;
using engine::testing::open_to_unprivileged;
using engine::testing::read_file;
using engine::testing::run_forked;
using engine::testing::sql_error;
using engine::testing::sql_text;
using engine::testing::TempDir;
using engine::testing::write_file;

// Each test gets its own directory, file and log. The one log is handed to each store that
// open_store() makes, so line counts add up over all the opens in a test.
class SettingsStoreTest : public ::testing::Test {
 protected:
  // Many tests provoke warnings on purpose; they read them from log_.lines(), which still records
  // them with stderr off.
  SettingsStoreTest() { log_.set_stderr(false); }

  // Each call builds a new store on the same file. In a statement such as
  // open_store()->set_int("good", 1) the temporary store is destroyed at the semicolon, so the
  // next statement starts without it.
  std::unique_ptr<SettingsStore> open_store() { return SettingsStore::open(file_, log_); }

  // Runs SQL on the file through a second connection, as another tool or process would.
  void run_sql(const std::string& sql) { ASSERT_EQ(sql_error(file_, sql), ""); }

  // Must stay declared before file_: members are initialized in declaration order, and file_ is
  // built from dir_.
  TempDir dir_;
  std::filesystem::path file_ = dir_ / "settings.db";
  Log log_;
};

// Values every read case below runs against.
void fill(SettingsStore& store) {
  // The results of the writes are not checked here; a write that failed shows up as a failing read
  // case below.
  store.set_int("coins", 42);
  store.set_string("name", "robot");
  store.set_int("min", INT32_MIN);
  store.set_int("max", INT32_MAX);
  store.set_int("zero", 0);
  // An empty string must count as stored, so that has_key("empty") holds and a read does not fall
  // back to its default.
  store.set_string("empty", "");
  store.set_int("Case", 1);
  // The explicit lengths matter: a plain literal would end at its first NUL, giving the key "nul"
  // instead of seven bytes and the value "a" instead of three.
  store.set_string(std::string_view("nul\0key", 7), std::string("a\0b", 3));
}

// A predicate instead of an expected value lets int reads, string reads and has_key checks share
// one table. It takes a const store, so a case can only read, and running the table twice gives
// the same questions both times.
struct ReadCase {
  const char* what;
  std::function<bool(const SettingsStore&)> holds;
};

// The defaults differ from the stored values, so a default can never pass for a stored value:
// "coins" holds 42 and is read with default 7. Reading a key as the wrong type acts as if the key
// were absent: get_int("name", 5) gives 5, and without a default gives 0.
const std::vector<ReadCase> kReadCases = {
    {"int with default", [](auto& s) { return s.get_int("coins", 7) == 42; }},
    {"int without default", [](auto& s) { return s.get_int("coins") == 42; }},
    {"absent int with default", [](auto& s) { return s.get_int("missing", 7) == 7; }},
    {"absent int without default", [](auto& s) { return s.get_int("missing") == 0; }},
    {"stored zero beats the default", [](auto& s) { return s.get_int("zero", 7) == 0; }},
    {"string with default", [](auto& s) { return s.get_string("name", "d") == "robot"; }},
    {"string without default", [](auto& s) { return s.get_string("name") == "robot"; }},
    {"absent string with default", [](auto& s) { return s.get_string("missing", "d") == "d"; }},
    {"absent string without default", [](auto& s) { return s.get_string("missing").empty(); }},
    {"int read of a string key", [](auto& s) { return s.get_int("name", 5) == 5; }},
    {"int read of a string key, no default", [](auto& s) { return s.get_int("name") == 0; }},
    {"string read of an int key", [](auto& s) { return s.get_string("coins", "x") == "x"; }},
    {"string read of an int key, no default", [](auto& s) { return s.get_string("coins") == ""; }},
    {"empty string is a stored string", [](auto& s) { return s.get_string("empty", "d") == ""; }},
    {"empty string is not an int", [](auto& s) { return s.get_int("empty", 3) == 3; }},
    {"INT32_MIN", [](auto& s) { return s.get_int("min", 1) == INT32_MIN; }},
    {"INT32_MAX", [](auto& s) { return s.get_int("max", 1) == INT32_MAX; }},
    {"keys are case-sensitive (lower)", [](auto& s) { return s.get_int("case", 9) == 9; }},
    {"keys are case-sensitive (upper)", [](auto& s) { return s.get_int("CASE", 9) == 9; }},
    {"keys are case-sensitive (exact)", [](auto& s) { return s.get_int("Case", 9) == 1; }},
    {"has_key of an int", [](auto& s) { return s.has_key("coins"); }},
    {"has_key of a string", [](auto& s) { return s.has_key("name"); }},
    {"has_key of an empty string", [](auto& s) { return s.has_key("empty"); }},
    {"has_key of an absent key", [](auto& s) { return !s.has_key("missing"); }},
    {"has_key is case-sensitive", [](auto& s) { return !s.has_key("COINS"); }},
    {"embedded NUL in key and value",
     [](auto& s) {
       // Checks both halves of the NUL handling: the full seven-byte key finds all three bytes of
       // the value, and the part before the NUL is not a key of its own.
       return s.get_string(std::string_view("nul\0key", 7)) == std::string("a\0b", 3) &&
              !s.has_key("nul");
     }},
};

TEST_F(SettingsStoreTest, ReadContractHoldsLiveAndAfterReopen) {
  {
    // The inner block destroys this store before the second open, so the second pass depends on
    // what reached the file and not on memory.
    auto store = open_store();
    fill(*store);
    for (const ReadCase& c : kReadCases) EXPECT_TRUE(c.holds(*store)) << "live: " << c.what;
  }
  auto reopened = open_store();
  for (const ReadCase& c : kReadCases) EXPECT_TRUE(c.holds(*reopened)) << "reopened: " << c.what;
  // Neither the reads of a wrong type or an absent key nor the clean reopen may log anything.
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SettingsStoreTest, WriteReplacesEitherTypeAndTheLastWriteSurvivesReopen) {
  // number counts only when is_int is true, text only when it is false; the other field is a
  // filler.
  struct Step {
    bool is_int;
    int32_t number;
    const char* text;
  };
  // Covers int over int, string over int, int over string and string over string. The last row
  // goes int, empty string, int, so an empty string must replace the 1 and then be replaced by -3.
  const std::vector<std::vector<Step>> sequences = {
      {{true, 1, ""}, {true, 2, ""}},
      {{true, 1, ""}, {false, 0, "one"}},
      {{false, 0, "one"}, {true, 7, ""}},
      {{false, 0, "one"}, {false, 0, "two"}},
      {{true, 1, ""}, {false, 0, ""}, {true, -3, ""}},
  };
  for (size_t i = 0; i < sequences.size(); ++i) {
    // Every sequence has its own key, key0 to key4, in the same file, so later rounds also run
    // with the rows of earlier ones present.
    const std::string key = "key" + std::to_string(i);
    auto store = open_store();
    for (const Step& step : sequences[i]) {
      if (step.is_int) {
        store->set_int(key, step.number);
      } else {
        store->set_string(key, step.text);
      }
    }
    const Step& last = sequences[i].back();
    // The first store is still open here, so the second one sees only what the first has already
    // committed; nothing depends on a final flush when a store closes.
    auto reopened = open_store();
    for (SettingsStore* s : {store.get(), reopened.get()}) {
      SCOPED_TRACE(key + (s == store.get() ? " live" : " reopened"));
      const auto entries = s->entries();
      const auto it =
          std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.key == key; });
      // Fatal on purpose: the lines below dereference it, which must not happen at end().
      ASSERT_NE(it, entries.end());
      EXPECT_EQ(it->is_int, last.is_int);
      if (last.is_int) {
        // After a change of type the old value must be gone, not just hidden. For the sequence 1
        // then "one", get_string gives "one" and get_int gives its default 99, not the earlier 1.
        EXPECT_EQ(s->get_int(key, 99), last.number);
        EXPECT_EQ(s->get_string(key, "def"), "def");
      } else {
        EXPECT_EQ(s->get_string(key, "def"), last.text);
        EXPECT_EQ(s->get_int(key, 99), 99);
      }
    }
  }
}

TEST_F(SettingsStoreTest, EntriesAreSortedByteWise) {
  {
    auto store = open_store();
    // Written out of order, with an empty key and a non-ASCII one. Bytes compare as unsigned: "B"
    // (0x42) comes before "a" (0x61), and the key starting with 0xC3 comes after "z" (0x7A). A
    // comparison of signed bytes would put it before the letters.
    for (const char* key : {"b", "\xC3\xA9t\xC3\xA9", "a", "B", "z", "", "a0"}) {
      store->set_string(key, key);
    }
    // Turns an existing string entry into an int; the key must keep its single place in the order.
    store->set_int("b", 5);
  }
  auto store = open_store();
  const auto entries = store->entries();
  std::vector<std::string> keys;
  for (const auto& e : entries) keys.push_back(e.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"", "B", "a", "a0", "b", "z", "\xC3\xA9t\xC3\xA9"}));
  // Index 4 is "b" in the order checked above, now an int holding 5. Index 3 is "a0", which still
  // holds its string.
  EXPECT_TRUE(entries[4].is_int);
  EXPECT_EQ(entries[4].int_value, 5);
  EXPECT_FALSE(entries[3].is_int);
  EXPECT_EQ(entries[3].string_value, "a0");
}

TEST_F(SettingsStoreTest, UsesWriteAheadLogAndKeepsTheFileName) {
  auto store = open_store();
  store->set_int("k", 1);
  EXPECT_EQ(store->file(), file_);
  // Checked while the store is open, because SQLite normally removes the -wal file when the last
  // connection closes.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "settings.db-wal"));
}

// ---- damaged files ---------------------------------------------------------------------------

std::string garbage_bytes() {
  // The fixed seed makes each call return the same 8192 bytes, as the standard defines the output
  // of mt19937 exactly. Failures can be repeated, and two calls can be cut into different pieces
  // of one sequence.
  std::mt19937 random(1234);
  std::string bytes(8192, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// A real store with enough rows to span many pages, cut to a fraction of its length.
std::string truncated_database(const std::filesystem::path& scratch, double keep) {
  // The scratch path must be new for each call, or the rows would go into a file left by an
  // earlier one. The local log keeps this setup out of the lines a test counts.
  Log quiet;
  quiet.set_stderr(false);
  {
    auto store = SettingsStore::open(scratch, quiet);
    // 400 values of 200 bytes make 80,000 bytes before keys and page overhead, enough for a cut to
    // fall among many pages.
    for (int i = 0; i < 400; ++i) {
      store->set_string("key" + std::to_string(i),
                        std::string(200, static_cast<char>('a' + i % 26)));
    }
  }
  // Read only after the block above has closed the store; until then, rows may still be in the WAL
  // and missing from the main file.
  std::string bytes = read_file(scratch);
  // The cast rounds down, so a file of 90,000 bytes kept at 0.001 would leave 90 bytes, less than
  // SQLite's 100-byte header.
  bytes.resize(static_cast<size_t>(static_cast<double>(bytes.size()) * keep));
  return bytes;
}

TEST_F(SettingsStoreTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
  struct Damage {
    const char* what;
    std::function<std::string()> bytes;
  };
  const std::vector<Damage> damages = {
      {"garbage bytes", garbage_bytes},
      {"real database cut in half", [&] { return truncated_database(dir_ / "scratch1.db", 0.5); }},
      {"only the header page left", [&] { return truncated_database(dir_ / "scratch2.db", 0.06); }},
      {"header cut short", [&] { return truncated_database(dir_ / "scratch3.db", 0.001); }},
      {"last page cut short", [&] { return truncated_database(dir_ / "scratch4.db", 0.99); }},
  };
  // All rounds use the same file path, so each one damages the place where the previous round's
  // fresh store was, and the aside number goes up from 1 to 5.
  for (size_t i = 0; i < damages.size(); ++i) {
    SCOPED_TRACE(damages[i].what);
    const std::string original = damages[i].bytes();
    // An empty file is a valid new database to SQLite, so it would not test damage at all.
    ASSERT_FALSE(original.empty());
    write_file(file_, original);
    // A log for each round makes the expected count exactly one; the fixture's log would add up
    // over the rounds.
    Log log;
    log.set_stderr(false);
    {
      auto store = SettingsStore::open(file_, log);
      EXPECT_TRUE(store->entries().empty());
      // Stores a different number each round, so the reopen below cannot be satisfied by a store
      // from an earlier round.
      store->set_int("after", static_cast<int32_t>(i));
    }
    const auto aside = dir_ / ("settings.db.damaged-" + std::to_string(i + 1));
    ASSERT_TRUE(std::filesystem::exists(aside));
    // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data.
    EXPECT_TRUE(read_file(aside) == original) << "the aside file must keep the original bytes";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file_.string()), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(aside.string()), std::string::npos) << log.lines()[0];
    EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos) << "one event, one line";

    // Uses the same log as the first open, so a count that is still 1 proves that this open
    // reported nothing.
    auto reopened = SettingsStore::open(file_, log);
    EXPECT_EQ(reopened->get_int("after", -1), static_cast<int32_t>(i));
    EXPECT_EQ(log.lines().size(), 1u) << "the fresh store must not look damaged";
  }
  // Earlier asides are never overwritten or removed.
  for (size_t i = 0; i < damages.size(); ++i) {
    EXPECT_TRUE(std::filesystem::exists(dir_ / ("settings.db.damaged-" + std::to_string(i + 1))));
  }
}

TEST_F(SettingsStoreTest, CompanionFilesGoAsideWithTheirDatabase) {
  // Two pieces of the same random sequence that do not overlap, so the -wal and -shm contents
  // differ from each other and could not be mixed up unnoticed.
  const std::string wal = garbage_bytes().substr(0, 1000);
  const std::string shm = garbage_bytes().substr(1000, 3000);
  write_file(file_, garbage_bytes());
  write_file(dir_ / "settings.db-wal", wal);
  write_file(dir_ / "settings.db-shm", shm);
  auto store = open_store();
  store->set_int("k", 3);
  EXPECT_TRUE(read_file(dir_ / "settings.db.damaged-1-wal") == wal);
  // The -shm is only SQLite's index of the WAL, rebuilt from it when read; it goes along so
  // that no stale index is ever paired with the fresh store.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "settings.db.damaged-1-shm"));
  // A -shm under the original name is allowed, since the fresh store in WAL mode makes its own.
  // Only the old content must not be there.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "settings.db-shm") &&
               read_file(dir_ / "settings.db-shm") == shm);
  EXPECT_EQ(open_store()->get_int("k"), 3);
}

// A store killed mid-run keeps its latest writes in the WAL only. When its main file is then
// found damaged, the copy set aside must still show them: the WAL and its index go with it.
TEST_F(SettingsStoreTest, TheCopySetAsideStaysReadable) {
  {
    // Built through SQLite directly, since the test needs control over the checkpoint. The
    // TRUNCATE checkpoint moves everything so far into the main file and empties the WAL; the row
    // with 321 is inserted after it and so exists in the WAL alone.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE settings(key TEXT PRIMARY KEY "
                           "NOT NULL, int_value INTEGER, string_value TEXT) WITHOUT ROWID;"
                           "CREATE TABLE filler(x);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 200) INSERT INTO filler SELECT randomblob(500) FROM n;"
                           "PRAGMA wal_checkpoint(TRUNCATE);"
                           "INSERT INTO settings VALUES('HighsSore', 321, NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Leave the WAL as a killed process would: no checkpoint, nothing deleted.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Damage a page of the main file that the WAL does not cover (inside the filler table).
    std::string bytes = read_file(file_);
    // 200 filler rows of 500 bytes give about 100,000 bytes, so the range overwritten below lies
    // well inside the file.
    ASSERT_GT(bytes.size(), 60000u);
    // With 4096-byte pages, offsets 40000 to 44095 cover the end of one page and the start of the
    // next, including that page's header.
    for (size_t i = 40000; i < 44096; ++i) bytes[i] = static_cast<char>(0xA5);
    write_file(file_, bytes);
    // Closed only after the damage is done. With the checkpoint on close switched off, the WAL
    // stays behind and the damaged page is not written again.
    sqlite3_close(db);
  }
  // Without a WAL that holds data, the read at the end would prove nothing.
  ASSERT_TRUE(std::filesystem::file_size(dir_ / "settings.db-wal") > 0);
  // Opened only for its effect, moving the damaged files aside; the store is dropped at once.
  open_store();
  const auto aside = dir_ / "settings.db.damaged-1";
  ASSERT_TRUE(std::filesystem::exists(aside)) << (log_.lines().empty() ? "" : log_.lines()[0]);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "settings.db.damaged-1-wal"));
  sqlite3* db = nullptr;
  // SQLite looks for the WAL under the database's name plus "-wal", so this read works only if
  // both files were renamed to matching names.
  ASSERT_EQ(sqlite3_open_v2(aside.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT int_value FROM settings WHERE key = 'HighsSore'", -1,
                               &stmt, nullptr),
            SQLITE_OK);
  // The row was never in the main file, so finding it shows that the WAL is used together with the
  // copy.
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 321);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(SettingsStoreTest, RowsThisStoreCannotHaveWrittenAreIgnoredWithAWarning) {
  // Creates the table in the store's own layout, and the store is gone before the SQL below adds
  // rows to it.
  open_store()->set_int("good", 1);
  // Each row breaks one rule: both values set, neither set, an integer beyond 32 bits, a fraction.
  // 4294967296 is 2^32, which cut to 32 bits would read as 0, and 1.5 stays a REAL even in an
  // INTEGER column.
  run_sql(
      "INSERT INTO settings VALUES('both', 1, 'x');"
      "INSERT INTO settings VALUES('neither', NULL, NULL);"
      "INSERT INTO settings VALUES('too big', 4294967296, NULL);"
      "INSERT INTO settings VALUES('real', 1.5, NULL);");
  auto store = open_store();
  EXPECT_EQ(store->get_int("good"), 1);
  for (const char* key : {"both", "neither", "too big", "real"}) {
    EXPECT_FALSE(store->has_key(key)) << key;
  }
  // One warning for each bad row, and none for "good".
  EXPECT_EQ(log_.lines().size(), 4u);
  store->set_int("too big", 2);
  EXPECT_EQ(open_store()->get_int("too big"), 2) << "a write repairs the row";
}

// ---- failures that must not move anything --------------------------------------------------

TEST_F(SettingsStoreTest, ThrowsNamingTheFileWhenNoStoreCanBeCreated) {
  const auto nowhere = dir_ / "missing-dir" / "settings.db";
  // A try block instead of EXPECT_THROW, because the text of the exception is checked as well.
  try {
    SettingsStore::open(nowhere, log_);
    FAIL() << "expected an exception";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(nowhere.string()), std::string::npos) << e.what();
  }
  // A failed open must not create the missing parent directory on the way.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing-dir"));
}

TEST_F(SettingsStoreTest, StoreLockedByAnotherProcessIsLeftInPlace) {
  open_store()->set_int("coins", 10);
  // A second connection in this process stands in for the other program; SQLite's locks keep
  // connections apart wherever they live.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                         "INSERT OR REPLACE INTO settings VALUES('x', 1, NULL);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // A lock makes the open fail but says nothing about damage, so the result must be an exception
  // and not a file moved aside with a fresh store in its place.
  EXPECT_THROW(open_store(), std::runtime_error);
  // Undoes the uncommitted row and ends the transaction; closing the connection then gives up the
  // lock, so the last open can succeed.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "settings.db.damaged-1"));
  EXPECT_EQ(open_store()->get_int("coins"), 10);
}

// ---- files this store did not write in its current layout ----------------------------------

constexpr const char* kFirstLayout =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, string_value TEXT);";

// Builds a fixture; a statement that fails stops the test program with its message.
void exec_sql(const std::filesystem::path& file, const std::string& sql) {
  // Throws where run_sql() asserts: an ASSERT leaves only the function it stands in, so the caller
  // would go on with half a fixture.
  const std::string error = sql_error(file, sql);
  if (!error.empty()) throw std::runtime_error(error + " in: " + sql);
}

// A store of the first layout whose key index lost its entry for "HighsSore", the way a damaged
// index does, before the next write: that write added a second row, and the stale first row is
// what a plain scan meets first. The index is swapped for an empty one of the same shape, so the
// file stays structurally sound and the quick check passes.
void make_duplicate_key_file(const std::filesystem::path& file) {
  exec_sql(file, std::string(kFirstLayout) +
                     "CREATE TABLE spare(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, "
                     "string_value TEXT);"
                     "INSERT INTO settings VALUES('HighsSore', 100, NULL);"
                     "INSERT INTO settings VALUES('Lock_A', 1, NULL);"
                     "INSERT INTO settings VALUES('name', NULL, 'robot');");
  // The automatic index behind PRIMARY KEY has no SQL of its own, so it is found in sqlite_master
  // by its generated name. The spare table has the same columns and no rows, so its index has the
  // right shape and is empty.
  const std::string settings_index = sql_text(
      file, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_settings_1'");
  const std::string spare_index =
      sql_text(file, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_spare_1'");
  // Swaps the two root pages: with roots 3 and 5, the settings index would now start at 5, the
  // empty one, and the spare index at 3. Each page still belongs to exactly one tree, which is why
  // the structure check finds nothing. DROP TABLE spare later frees the old index.
  exec_sql(file,
           "PRAGMA writable_schema=ON;"
           "UPDATE sqlite_master SET rootpage = " +
               spare_index +
               " WHERE name = 'sqlite_autoindex_settings_1';"
               "UPDATE sqlite_master SET rootpage = " +
               settings_index +
               " WHERE name = 'sqlite_autoindex_spare_1';"
               "PRAGMA writable_schema=OFF;");
  // What the old store did on the next purchase: an upsert that no longer sees the first row.
  exec_sql(file,
           "INSERT OR REPLACE INTO settings(key, int_value, string_value) "
           "VALUES('HighsSore', 50, NULL);"
           "DROP TABLE spare;");
}

TEST_F(SettingsStoreTest, FirstLayoutIsConvertedInPlaceKeepingEveryValue) {
  // Three rows the store can read and one it cannot, so the conversion is tested on both.
  exec_sql(file_, std::string(kFirstLayout) +
                      "INSERT INTO settings VALUES('HighsSore', 250, NULL);"
                      "INSERT INTO settings VALUES('StartDate', NULL, '638000000000000000');"
                      "INSERT INTO settings VALUES('empty', NULL, '');"
                      "INSERT INTO settings VALUES('both', 1, 'x');");
  {
    auto store = open_store();
    EXPECT_EQ(store->get_int("HighsSore"), 250);
    EXPECT_EQ(store->get_string("StartDate"), "638000000000000000");
    EXPECT_TRUE(store->has_key("empty"));
    EXPECT_FALSE(store->has_key("both"));
    // Written to the converted table and checked by the reopen below, so the new layout has to
    // accept updates as well as hold the old values.
    EXPECT_TRUE(store->set_int("HighsSore", 240));
  }
  // WITHOUT ROWID keeps the rows in the primary key's own tree, so there is no separate key index
  // that could disagree with them.
  EXPECT_NE(sql_text(file_, "SELECT sql FROM sqlite_master WHERE name = 'settings'")
                .find("WITHOUT ROWID"),
            std::string::npos);
  EXPECT_EQ(sql_text(file_, "SELECT int_value FROM settings WHERE key = 'both'"), "1")
      << "a row the store cannot read is carried over untouched";
  // Taken as a baseline because the number of lines from the first open is not what is tested. The
  // second open may add only one, for the row "both"; a second conversion would be free to add
  // more.
  const auto lines_after_first_open = log_.lines().size();
  EXPECT_EQ(open_store()->get_int("HighsSore"), 240);
  EXPECT_EQ(log_.lines().size(), lines_after_first_open + 1) << "only the unreadable row again";
  EXPECT_FALSE(std::filesystem::exists(dir_ / "settings.db.damaged-1"));
}

TEST_F(SettingsStoreTest, ADamagedKeyIndexCannotMakeAStaleValueWin) {
  make_duplicate_key_file(file_);
  // The reproduction: the quick check sees nothing and the file holds two rows for one key.
  ASSERT_EQ(sql_text(file_, "PRAGMA quick_check"), "ok");
  // NOT INDEXED forces a scan of the table. A lookup through the damaged index would find only the
  // newer row and count 1.
  ASSERT_EQ(sql_text(file_, "SELECT count(*) FROM settings NOT INDEXED WHERE key = 'HighsSore'"),
            "2");
  {
    auto store = open_store();
    // The file holds 100 in the older row and 50 in the newer. Taking whichever row a scan meets
    // first would bring back 100, which is money already spent.
    EXPECT_EQ(store->get_int("HighsSore"), 50) << "the latest write wins";
    EXPECT_EQ(store->get_int("Lock_A"), 1);
    EXPECT_EQ(store->get_string("name"), "robot");
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_NE(log_.lines()[0].find("damaged key index"), std::string::npos) << log_.lines()[0];
    // Writes after the repair, so the checks below cover an update to the key that had two rows.
    EXPECT_TRUE(store->set_int("HighsSore", 60));
  }
  EXPECT_EQ(sql_text(file_, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(sql_text(file_, "SELECT count(*) FROM settings NOT INDEXED WHERE key = 'HighsSore'"),
            "1");
  EXPECT_EQ(open_store()->get_int("HighsSore"), 60) << "later writes to the key are kept";
  EXPECT_FALSE(std::filesystem::exists(dir_ / "settings.db.damaged-1"));
}

// ---- writes the file refuses ---------------------------------------------------------------

std::filesystem::path with_wal(const std::filesystem::path& file) {
  // += adds to the file name itself, giving "settings.db-wal"; the / operator would make it a
  // child path.
  std::filesystem::path wal = file;
  wal += "-wal";
  return wal;
}

using test::count_lines;

TEST_F(SettingsStoreTest, ARefusedWriteChangesNothingAndIsLoggedOnce) {
  auto store = open_store();
  ASSERT_TRUE(store->set_int("coins", 1));
  int told = 0;
  store->set_failure_listener([&](const std::string&) { ++told; });
  // Takes the table away through another connection, so writes fail while the store is open and
  // the file stays sound.
  run_sql("ALTER TABLE settings RENAME TO elsewhere");
  // A thousand failures in a row count as one run: one log line naming the first key refused, and
  // one call to the listener.
  for (int i = 0; i < 1000; ++i) EXPECT_FALSE(store->set_int("coins", 2 + i));
  EXPECT_FALSE(store->set_string("name", "x"));
  // Memory must not run ahead of the file. If it did, the game would show a value that is gone
  // after a restart.
  EXPECT_EQ(store->get_int("coins"), 1) << "what the game reads is what is stored";
  EXPECT_FALSE(store->has_key("name"));
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_NE(log_.lines()[0].find("\"coins\""), std::string::npos) << log_.lines()[0];
  EXPECT_NE(log_.lines()[0].find(file_.string()), std::string::npos) << log_.lines()[0];
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(store->problem().empty());

  run_sql("ALTER TABLE elsewhere RENAME TO settings");
  // The first write that succeeds ends the run: problem() becomes empty and the recovery is logged
  // once.
  EXPECT_TRUE(store->set_int("coins", 5));
  EXPECT_TRUE(store->problem().empty());
  EXPECT_EQ(count_lines(log_, "work again"), 1u);
  // Breaks writes again to show that the recovery reset the reporting, so both the log and the
  // listener reach 2.
  run_sql("ALTER TABLE settings RENAME TO elsewhere");
  EXPECT_FALSE(store->set_int("coins", 6));
  EXPECT_EQ(count_lines(log_, "could not store"), 2u) << "a new run of failures is said again";
  EXPECT_EQ(told, 2);
}

TEST_F(SettingsStoreTest, ABatchIsStoredWholeOrNotAtAll) {
  {
    auto store = open_store();
    ASSERT_TRUE(store->set_int("HighsSore", 100));
    // The first change of the purchase goes through, the second is refused: none may stay.
    run_sql(
        "CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'HighsSore' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Order matters in this batch. Lock_A goes first and would be accepted alone; the trigger then
    // refuses HighsSore, so the lock must be rolled back too, both in memory and in the file.
    EXPECT_FALSE(
        store->commit(SettingsStore::Batch().set_int("Lock_A", 1).set_int("HighsSore", 0)));
    EXPECT_FALSE(store->has_key("Lock_A"));
    EXPECT_EQ(store->get_int("HighsSore"), 100);
    run_sql("DROP TRIGGER refuse");
    EXPECT_TRUE(store->commit(SettingsStore::Batch()
                                  .set_int("Lock_B", 1)
                                  .set_string("name", "r")
                                  .set_int("HighsSore", 60)));
    // An empty batch counts as success.
    EXPECT_TRUE(store->commit(SettingsStore::Batch()));
  }
  // Repeats the checks on a new store, since the ones above could pass from memory even if the
  // file held half a batch.
  auto store = open_store();
  EXPECT_FALSE(store->has_key("Lock_A"));
  EXPECT_EQ(store->get_int("Lock_B"), 1);
  EXPECT_EQ(store->get_string("name"), "r");
  EXPECT_EQ(store->get_int("HighsSore"), 60);
}

// A full disk in the middle of play, made with a file-size limit in a child process: the
// failed writes are said once, nothing half-stored shows, and play goes on saving once there
// is room again.
TEST_F(SettingsStoreTest, AFullDiskDuringPlayKeepsWhatWasStored) {
  // The limit applies to a whole process, so it is set in a child and cannot hinder the test
  // runner. A failed expectation in the child would not reach the runner either, so the child
  // returns one line of text to compare.
  const auto result = run_forked({}, [&] {
    Log log;
    log.set_stderr(false);
    auto store = SettingsStore::open(file_, log);
    store->set_int("HighsSore", 100);
    int told = 0;
    store->set_failure_listener([&](const std::string&) { ++told; });
    // The limit equals the WAL's current size. A commit appends to the WAL, so even the first
    // write of the loop has no room.
    const auto wal = std::filesystem::file_size(with_wal(file_));
    if (!limit_file_size(wal)) return std::string("cannot limit");
    int stored = 0;
    for (int i = 0; i < 1000; ++i) stored += store->set_int("HighsSore", 101 + i) ? 1 : 0;
    const bool bought =
        store->commit(SettingsStore::Batch().set_int("Lock_A", 1).set_int("HighsSore", 0));
    std::string out = "stored=" + std::to_string(stored) + " bought=" + std::to_string(bought) +
                      " coins=" + std::to_string(store->get_int("HighsSore")) +
                      " lock=" + std::to_string(store->has_key("Lock_A")) +
                      " logged=" + std::to_string(count_lines(log, "could not store")) +
                      " told=" + std::to_string(told);
    // The largest rlim_t value, which lifts the limit again so that the next write can succeed.
    limit_file_size(static_cast<rlim_t>(-1));
    const bool later = store->set_int("HighsSore", 77);
    out += " later=" + std::to_string(later) +
           " again=" + std::to_string(count_lines(log, "work again"));
    // Closes the store first, so that the reopen reads 77 from the file.
    store.reset();
    out += " reopened=" + std::to_string(SettingsStore::open(file_, log)->get_int("HighsSore"));
    return out;
  });
  ASSERT_EQ(result.status, 0);
  // None of the 1000 writes nor the batch is stored, the balance stays 100 and the failures are
  // reported once; after the limit is lifted, 77 is stored and survives the reopen.
  EXPECT_EQ(result.out,
            "stored=0 bought=0 coins=100 lock=0 logged=1 told=1 later=1 again=1 reopened=77");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "settings.db.damaged-1"));
}

// ---- files that cannot be written are never moved or emptied --------------------------------

struct Unwritable {
  const char* what;
  // Makes the store at `file` in `dir` and leaves it in the state to test.
  std::function<void(const std::filesystem::path& dir, const std::filesystem::path& file)> setup;
  // Applied to the child only; setup runs before the fork with the test's own rights.
  ChildLimits limits;
  // What the child sees: "read-only coins=N" or "refused".
  const char* expected;
};

void store_with_coins(const std::filesystem::path& file, int32_t coins) {
  Log quiet;
  quiet.set_stderr(false);
  // The store closes when this function returns, so the cases below change permissions on a file
  // that nothing holds open.
  auto store = SettingsStore::open(file, quiet);
  store->set_int("HighsSore", coins);
  store->set_int("Lock_A", 1);
}

const std::vector<Unwritable>& unwritable_cases() {
  namespace fs = std::filesystem;
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const std::vector<Unwritable> cases = {
      {"read-only file in a writable directory",
       [](const fs::path& dir, const fs::path& file) {
         store_with_coins(file, 120);
         // Permissions come last: the file has to be written before it is made read-only.
         fs::permissions(file,
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         give_to_child(dir);
       },
       {.unprivileged = true},
       "read-only coins=120 lock=1 wrote=0"},
      {"read-only directory",
       [](const fs::path& dir, const fs::path& file) {
         store_with_coins(file, 130);
         open_to_unprivileged(dir);
         // The file itself stays writable; what fails is creating anything beside it, and WAL mode
         // needs its -wal and -shm files there.
         fs::permissions(dir, fs::perms::owner_write, fs::perm_options::remove);
       },
       {.unprivileged = true},
       "read-only coins=130 lock=1 wrote=0"},
      {"full disk",
       [](const fs::path&, const fs::path& file) { store_with_coins(file, 140); },
       {.no_file_growth = true},
       "read-only coins=140 lock=1 wrote=0"},
      {"read-only file of the first layout with a damaged key index",
       [](const fs::path& dir, const fs::path& file) {
         // Repairing the index would need a write, which is refused here. The child must still
         // read the newer value, 50, and not the stale 100.
         make_duplicate_key_file(file);
         fs::permissions(file,
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         give_to_child(dir);
       },
       {.unprivileged = true},
       "read-only coins=50 lock=1 wrote=0"},
      {"read-only file that is also not a database",
       [](const fs::path& dir, const fs::path& file) {
         // Damage alone would lead to moving the file aside and starting fresh. Here the file is
         // also read-only, so the open must be refused and the bytes left where they are.
         write_file(file, garbage_bytes());
         fs::permissions(file,
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         give_to_child(dir);
       },
       {.unprivileged = true},
       "refused"},
      {"a directory where the file belongs",
       [](const fs::path&, const fs::path& file) { fs::create_directory(file); },
       {},
       "refused"},
      {"a settings table of another program",
       [](const fs::path&, const fs::path& file) {
         // The table name matches but the columns do not. This is another program's data, so it is
         // neither converted nor treated as damage.
         exec_sql(file,
                  "CREATE TABLE settings(name TEXT, payload BLOB);"
                  "INSERT INTO settings VALUES('a', x'00')");
       },
       {},
       "refused"},
  };
  return cases;
}

TEST(SettingsStoreUnwritableTest, TheChildsDataIsNeverMovedOrEmptied) {
  namespace fs = std::filesystem;
  for (const Unwritable& c : unwritable_cases()) {
    SCOPED_TRACE(c.what);
    TempDir temp;
    // A subdirectory of its own, so a case can take rights away from the data directory without
    // touching the temporary root.
    const fs::path dir = temp / "data";
    fs::create_directory(dir);
    open_to_unprivileged(temp.path());
    const fs::path file = dir / "settings.db";
    c.setup(dir, file);
    // Stays empty for the case where a directory stands in place of the file, which turns off the
    // byte comparison at the end.
    const std::string before = fs::is_regular_file(file) ? read_file(file) : "";

    const ForkedResult result = run_forked(c.limits, [&] {
      Log log;
      log.set_stderr(false);
      std::string out;
      try {
        auto store = SettingsStore::open(file, log);
        // Tries a write of 999, a value no case starts with, so a store that changed its memory
        // despite the failure would show coins=999.
        const bool wrote = store->set_int("HighsSore", 999);
        out = std::string(store->read_only() ? "read-only" : "writable") +
              " coins=" + std::to_string(store->get_int("HighsSore")) +
              " lock=" + std::to_string(store->get_int("Lock_A")) +
              " wrote=" + std::to_string(wrote);
      } catch (const std::runtime_error& e) {
        // The newline puts the verdict alone on the first line and the message on the second, the
        // same shape as a store that opened and logged one line.
        out = std::string("refused\n") + e.what();
      }
      for (const auto& line : log.lines()) out += "\n" + line;
      return out;
    });
    if (result.skipped()) GTEST_SKIP() << result.kWhySkipped;
    ASSERT_EQ(result.status, 0) << result.out;
    const std::string seen = result.out.substr(0, result.out.find('\n'));
    EXPECT_EQ(seen, c.expected) << result.out;
    // One line that names the file and says what is wrong with it.
    const std::string said = result.out.substr(result.out.find('\n') + 1);
    EXPECT_NE(said.find(file.string()), std::string::npos) << result.out;
    // No newline left means exactly one message in total: either the exception's text with nothing
    // logged, or one log line from a store that opened.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 0) << "one line: " << result.out;

    // Gives back the write right that the read-only directory case removed; without it, entries in
    // the directory cannot be deleted.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_FALSE(fs::exists(dir / "settings.db.damaged-1")) << "nothing is moved aside";
    if (!before.empty()) {
      EXPECT_TRUE(read_file(file) == before) << "the file is not changed";
    }
  }
}

// Once the problem is fixed the same store is written again, with nothing lost meanwhile.
TEST(SettingsStoreUnwritableTest, AReadOnlyStoreIsWrittenAgainOnceWritable) {
  namespace fs = std::filesystem;
  TempDir temp;
  open_to_unprivileged(temp.path());
  const fs::path file = temp / "settings.db";
  store_with_coins(file, 120);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Done after the store is written and made read-only, so the child finds the finished state.
  give_to_child(temp.path());
  const ForkedResult result = run_forked({.unprivileged = true}, [&] {
    Log log;
    log.set_stderr(false);
    auto store = SettingsStore::open(file, log);
    std::string told;
    // Set after open() has already met the problem, so text in told can only come from the store
    // reporting it when the listener is registered.
    store->set_failure_listener([&](const std::string& problem) { told += problem; });
    return std::to_string(store->read_only()) + " told=" + std::to_string(!told.empty());
  });
  if (result.skipped()) GTEST_SKIP() << result.kWhySkipped;
  EXPECT_EQ(result.out, "1 told=1") << "a read-only store tells its listener at once";
  // Only the permission changes between the child's open and this one, so the different result
  // comes from that alone.
  fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
  Log log;
  log.set_stderr(false);
  auto store = SettingsStore::open(file, log);
  EXPECT_FALSE(store->read_only());
  // The balance from before the read-only spell is still there, and the write after it shows that
  // the store takes changes again.
  EXPECT_EQ(store->get_int("HighsSore"), 120);
  EXPECT_TRUE(store->set_int("HighsSore", 121));
}

}  // namespace
}  // namespace engine
