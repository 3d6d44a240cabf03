// Settings store contract against a real SQLite file: typed reads and defaults, replacement
// across types, persistence across reopen, damaged files moved aside, refused writes reported.
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>

#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

using engine::testing::read_file;
using engine::testing::TempDir;
using engine::testing::write_file;

// Gives each test its own directory, settings file and log. Warnings from every store opened
// through open_store() collect in log_, so counts of its lines cover the whole test.
class SettingsStoreTest : public ::testing::Test {
 protected:
  SettingsStoreTest() { log_.set_stderr(false); }

  // Each call opens the file anew, even while an earlier store is still open; tests use this to
  // see what has really reached the file.
  std::unique_ptr<SettingsStore> open_store() { return SettingsStore::open(file_, log_); }

  // Runs SQL on the file through a second connection, as another tool or process would.
  void run_sql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied before sqlite3_free releases the text.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    // Checked last, so the connection is closed even when the SQL failed. A fatal assertion here
    // leaves only this helper; the calling test carries on.
    ASSERT_EQ(rc, SQLITE_OK) << message;
  }

  TempDir dir_;
  // Initialised from dir_, so it must stay declared after it.
  std::filesystem::path file_ = dir_ / "settings.db";
  Log log_;
};

// Values every read case below runs against.
void fill(SettingsStore& store) {
  store.set_int("coins", 42);
  store.set_string("name", "robot");
  store.set_int("min", INT32_MIN);
  store.set_int("max", INT32_MAX);
  store.set_int("zero", 0);
  store.set_string("empty", "");
  store.set_int("Case", 1);
  // The lengths are given explicitly because a plain C string would end at the NUL: the key is 7
  // bytes and the value 3.
  store.set_string(std::string_view("nul\0key", 7), std::string("a\0b", 3));
}

// One read expectation: the text shown on failure and a predicate that must hold for a store
// prepared by fill().
struct ReadCase {
  const char* what;
  std::function<bool(const SettingsStore&)> holds;
};

// The cases only read, so the same list can run on the live store and again after a reopen. A key
// of the other type reads as if absent: get_int("name", 5) gives 5, although "name" holds "robot".
// A stored zero or empty string still counts as present and beats the default.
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
       // The second half shows that the key was not cut at its NUL, which would have stored it as
       // "nul".
       return s.get_string(std::string_view("nul\0key", 7)) == std::string("a\0b", 3) &&
              !s.has_key("nul");
     }},
};

TEST_F(SettingsStoreTest, ReadContractHoldsLiveAndAfterReopen) {
  {
    // The inner scope closes this store, so the second pass reads what was loaded from the file.
    auto store = open_store();
    fill(*store);
    for (const ReadCase& c : kReadCases) EXPECT_TRUE(c.holds(*store)) << "live: " << c.what;
  }
  auto reopened = open_store();
  for (const ReadCase& c : kReadCases) EXPECT_TRUE(c.holds(*reopened)) << "reopened: " << c.what;
  // Absent keys and reads of the wrong type are normal and must not log anything.
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SettingsStoreTest, WriteReplacesEitherTypeAndTheLastWriteSurvivesReopen) {
  // is_int selects which of number and text is written; the other is ignored.
  struct Step {
    bool is_int;
    int32_t number;
    const char* text;
  };
  const std::vector<std::vector<Step>> sequences = {
      {{true, 1, ""}, {true, 2, ""}},
      {{true, 1, ""}, {false, 0, "one"}},
      {{false, 0, "one"}, {true, 7, ""}},
      {{false, 0, "one"}, {false, 0, "two"}},
      {{true, 1, ""}, {false, 0, ""}, {true, -3, ""}},
  };
  for (size_t i = 0; i < sequences.size(); ++i) {
    const std::string key = "key" + std::to_string(i);
    // This store stays open while the file is opened again below, so the last write must already
    // be visible to a second connection.
    auto store = open_store();
    for (const Step& step : sequences[i]) {
      if (step.is_int) {
        store->set_int(key, step.number);
      } else {
        store->set_string(key, step.text);
      }
    }
    const Step& last = sequences[i].back();
    auto reopened = open_store();
    for (SettingsStore* s : {store.get(), reopened.get()}) {
      SCOPED_TRACE(key + (s == store.get() ? " live" : " reopened"));
      const auto entries = s->entries();
      const auto it =
          std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.key == key; });
      ASSERT_NE(it, entries.end());
      EXPECT_EQ(it->is_int, last.is_int);
      if (last.is_int) {
        EXPECT_EQ(s->get_int(key, 99), last.number);
        // The earlier type must leave no trace. In the second sequence 1 is replaced by "one",
        // after which get_int(key, 99) gives 99, not 1.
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
    // Order follows unsigned byte values: "B" (0x42) comes before "a" (0x61), and the key starting
    // with 0xC3 comes after "z" (0x7A). Signed chars would put that key ahead of the ASCII
    // letters.
    for (const char* key : {"b", "\xC3\xA9t\xC3\xA9", "a", "B", "z", "", "a0"}) {
      store->set_string(key, key);
    }
    // Replaces the string under "b" without adding a second entry, so "b" is still at index 4
    // below, now as an int.
    store->set_int("b", 5);
  }
  auto store = open_store();
  const auto entries = store->entries();
  std::vector<std::string> keys;
  for (const auto& e : entries) keys.push_back(e.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"", "B", "a", "a0", "b", "z", "\xC3\xA9t\xC3\xA9"}));
  EXPECT_TRUE(entries[4].is_int);
  EXPECT_EQ(entries[4].int_value, 5);
  EXPECT_FALSE(entries[3].is_int);
  EXPECT_EQ(entries[3].string_value, "a0");
}

TEST_F(SettingsStoreTest, UsesWriteAheadLogAndKeepsTheFileName) {
  auto store = open_store();
  store->set_int("k", 1);
  EXPECT_EQ(store->file(), file_);
  // Must be checked while the store is open, since SQLite normally deletes the log when the last
  // connection closes.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "settings.db-wal"));
}

// ---- damaged files ---------------------------------------------------------------------------

std::string garbage_bytes() {
  // The fixed seed makes every call return the same bytes.
  std::mt19937 random(1234);
  std::string bytes(8192, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// A real store with enough rows to span many pages, cut to a fraction of its length.
std::string truncated_database(const std::filesystem::path& scratch, double keep) {
  Log quiet;
  quiet.set_stderr(false);
  {
    // The store has to close before the file is read: with a write-ahead log, recent rows may be
    // in the -wal file until the last connection closes.
    auto store = SettingsStore::open(scratch, quiet);
    // 400 values of 200 bytes make at least 80,000 bytes of data.
    for (int i = 0; i < 400; ++i) {
      store->set_string("key" + std::to_string(i),
                        std::string(200, static_cast<char>('a' + i % 26)));
    }
  }
  std::string bytes = read_file(scratch);
  bytes.resize(static_cast<size_t>(static_cast<double>(bytes.size()) * keep));
  return bytes;
}

TEST_F(SettingsStoreTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
  struct Damage {
    const char* what;
    std::function<std::string()> bytes;
  };
  // The generators run one by one in the loop below, and each truncated database is built at its
  // own scratch path, so none starts from another's rows.
  const std::vector<Damage> damages = {
      {"garbage bytes", garbage_bytes},
      {"real database cut in half", [&] { return truncated_database(dir_ / "scratch1.db", 0.5); }},
      {"only the header page left", [&] { return truncated_database(dir_ / "scratch2.db", 0.06); }},
      {"header cut short", [&] { return truncated_database(dir_ / "scratch3.db", 0.001); }},
      {"last page cut short", [&] { return truncated_database(dir_ / "scratch4.db", 0.99); }},
  };
  for (size_t i = 0; i < damages.size(); ++i) {
    SCOPED_TRACE(damages[i].what);
    const std::string original = damages[i].bytes();
    ASSERT_FALSE(original.empty());
    // The stores of the previous round are closed by now, so this overwrites a file that nobody
    // has open.
    write_file(file_, original);
    Log log;
    log.set_stderr(false);
    {
      auto store = SettingsStore::open(file_, log);
      // Nothing is salvaged, even when a truncated file still has intact pages.
      EXPECT_TRUE(store->entries().empty());
      store->set_int("after", static_cast<int32_t>(i));
    }
    // Numbers go up because earlier asides stay in place: the first round makes damaged-1, the
    // fifth damaged-5.
    const auto aside = dir_ / ("settings.db.damaged-" + std::to_string(i + 1));
    ASSERT_TRUE(std::filesystem::exists(aside));
    // Comparing inside EXPECT_TRUE keeps kilobytes of binary out of the failure message.
    EXPECT_TRUE(read_file(aside) == original) << "the aside file must keep the original bytes";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file_.string()), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(aside.string()), std::string::npos) << log.lines()[0];
    EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos) << "one event, one line";

    auto reopened = SettingsStore::open(file_, log);
    EXPECT_EQ(reopened->get_int("after", -1), static_cast<int32_t>(i));
    EXPECT_EQ(log.lines().size(), 1u) << "the fresh store must not look damaged";
  }
  // Earlier asides are never overwritten or removed.
  for (size_t i = 0; i < damages.size(); ++i) {
    EXPECT_TRUE(std::filesystem::exists(dir_ / ("settings.db.damaged-" + std::to_string(i + 1))));
  }
}

TEST_F(SettingsStoreTest, StaleWriteAheadLogGoesAsideWithItsDatabase) {
  const std::string wal = garbage_bytes().substr(0, 1000);
  write_file(file_, garbage_bytes());
  write_file(dir_ / "settings.db-wal", wal);
  auto store = open_store();
  store->set_int("k", 3);
  // If the log stayed behind, it would lie next to the fresh database under the very name SQLite
  // uses for that database's own log.
  EXPECT_TRUE(read_file(dir_ / "settings.db.damaged-1-wal") == wal);
  EXPECT_EQ(open_store()->get_int("k"), 3);
}

TEST_F(SettingsStoreTest, UnreadablePathIsMovedAside) {
  // A directory at the settings path cannot be opened as a database; it is renamed whole, like a
  // damaged file.
  std::filesystem::create_directory(file_);
  auto store = open_store();
  store->set_int("k", 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "settings.db.damaged-1"));
  EXPECT_EQ(open_store()->get_int("k"), 1);
}

TEST_F(SettingsStoreTest, ForeignSettingsTableCountsAsDamaged) {
  // This is a valid SQLite file whose settings table has other columns, so an integrity check
  // alone would accept it.
  run_sql(
      "CREATE TABLE settings(name TEXT, payload BLOB); INSERT INTO settings VALUES('a', x'00')");
  const std::string original = read_file(file_);
  auto store = open_store();
  store->set_int("k", 1);
  // The bytes must match exactly, so the failed attempt to open may not alter the file before
  // moving it.
  EXPECT_TRUE(read_file(dir_ / "settings.db.damaged-1") == original);
  EXPECT_EQ(log_.lines().size(), 1u);
}

TEST_F(SettingsStoreTest, RowsThisStoreCannotHaveWrittenAreIgnoredWithAWarning) {
  // The temporary store creates the table and closes at the end of the statement, before the
  // outside SQL runs.
  open_store()->set_int("good", 1);
  run_sql(
      "INSERT INTO settings VALUES('both', 1, 'x');"
      "INSERT INTO settings VALUES('neither', NULL, NULL);"
      "INSERT INTO settings VALUES('too big', 4294967296, NULL);"
      "INSERT INTO settings VALUES('real', 1.5, NULL);");
  auto store = open_store();
  // Bad rows do not make the whole file count as damaged; the good row beside them is still read.
  // 4294967296 is 2^32, which would become 0 if it were cut to 32 bits instead of rejected.
  EXPECT_EQ(store->get_int("good"), 1);
  for (const char* key : {"both", "neither", "too big", "real"}) {
    EXPECT_FALSE(store->has_key(key)) << key;
  }
  // One warning per bad row. This is counted before the next open, which reads the three rows
  // still bad into the same log.
  EXPECT_EQ(log_.lines().size(), 4u);
  store->set_int("too big", 2);
  EXPECT_EQ(open_store()->get_int("too big"), 2) << "a write repairs the row";
}

// ---- failures that must not move anything --------------------------------------------------

TEST_F(SettingsStoreTest, ThrowsNamingTheFileWhenNoStoreCanBeCreated) {
  const auto nowhere = dir_ / "missing-dir" / "settings.db";
  try {
    SettingsStore::open(nowhere, log_);
    FAIL() << "expected an exception";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(nowhere.string()), std::string::npos) << e.what();
  }
  // The store does not create missing parent directories.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing-dir"));
}

TEST_F(SettingsStoreTest, StoreLockedByAnotherProcessIsLeftInPlace) {
  open_store()->set_int("coins", 10);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // Holds an exclusive lock with an uncommitted row. SQLite treats a second connection in this
  // process like one from another process, so the store's open finds the file busy.
  ASSERT_EQ(sqlite3_exec(other,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                         "INSERT OR REPLACE INTO settings VALUES('x', 1, NULL);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // A busy file is not a damaged one: opening must fail with an exception and leave the file where
  // it is, or the coins saved above would vanish from the next run.
  EXPECT_THROW(open_store(), std::runtime_error);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  // In exclusive locking mode the lock can outlast the rollback, so the connection has to close
  // before the store is opened again.
  sqlite3_close(other);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "settings.db.damaged-1"));
  EXPECT_EQ(open_store()->get_int("coins"), 10);
}

TEST_F(SettingsStoreTest, RefusedWriteIsLoggedAndTheRunStaysConsistent) {
  auto store = open_store();
  store->set_int("coins", 1);
  // Removes the table beneath the open store, so its next write is refused by SQLite.
  run_sql("DROP TABLE settings");
  store->set_int("coins", 2);
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_NE(log_.lines()[0].find("coins"), std::string::npos) << log_.lines()[0];
  EXPECT_NE(log_.lines()[0].find(file_.string()), std::string::npos) << log_.lines()[0];
  // The new value is nowhere in the file, yet reads in this run return it; a failed write costs
  // persistence only.
  EXPECT_EQ(store->get_int("coins"), 2);
}

}  // namespace
}  // namespace engine
