// The persistent settings store: 32-bit integers and strings under case-sensitive keys, kept in
// one SQLite file and mirrored in memory. Nothing is ever deleted, not even a damaged file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/DataDirLock.h"
#include "engine/platform/Log.h"

namespace engine {

// Durability. The file runs in write-ahead-log mode with synchronous=NORMAL and every write (or
// batch) is its own transaction. A write returns once its commit frame is in the WAL file, i.e.
// in the kernel's page cache, so a crash or kill of the process loses nothing that was written;
// SQLite replays the WAL on the next open. Only a power loss or kernel crash can roll back the
// last few commits, and even then the file stays consistent. synchronous=FULL would close that
// gap with an fsync per write, which costs milliseconds per call on phone flash, and the game
// writes the coin balance once per coin picked up in the middle of a run; that is not worth a
// stalled frame.
//
// Reads come from the in-memory mirror loaded at open, so they never touch the disk. The mirror
// only takes a value once the file holds it: after a refused write the game goes on showing what
// is stored, never what it wished it had stored. Main thread only.
class SettingsStore {
 public:
  struct Entry {
    std::string key;
    bool is_int;
    int32_t int_value;
    std::string string_value;
  };

 private:
  using Value = std::variant<int32_t, std::string>;

 public:
  // Writes that are stored together or not at all, e.g. an unlock and the coins it costs.
  class Batch {
   public:
    Batch& set_int(std::string_view key, int32_t value);
    Batch& set_string(std::string_view key, std::string_view value);
    bool empty() const { return changes_.empty(); }

   private:
    friend class SettingsStore;
    std::vector<std::pair<std::string, Value>> changes_;
  };

  // Opens or creates the file and holds the lock on its directory (DataDirLock) while it lives.
  // - Another process holds the directory: throws AnotherCopyRunning.
  // - SQLite finds the file corrupt or not a database (its integrity check included): the file
  //   goes to `<file>.damaged-<n>` together with its -wal/-shm, so the copy stays readable, a
  //   warning names both paths and a fresh store starts.
  // - The file cannot be written (read-only file or directory, full disk, I/O error): nothing is
  //   moved or changed. When it can still be read the store opens read-only (read_only(), every
  //   write fails) after one error line naming the file; otherwise it throws.
  // - Throws std::runtime_error naming the file when no store can be made there, when another
  //   program holds the file locked, or when its settings table is not one this store wrote.
  // A file in the first layout (a rowid table) is converted in place, keeping for each key its
  // latest value even where a damaged index had let a second row in.
  // `log` must outlive the store: failed writes are reported to it.
  static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file, Log& log);

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Absent keys and keys that hold the other type give the default.
  int32_t get_int(std::string_view key, int32_t def = 0) const;
  std::string get_string(std::string_view key, std::string_view def = {}) const;
  bool has_key(std::string_view key) const;

  // A write replaces the previous value whatever its type. True once the file holds it; false
  // when the file refused it, and then nothing changed, in the file or in the mirror. The first
  // failure of a run of failures is logged (and handed to the failure listener); the rest are
  // silent until a write succeeds again.
  bool set_int(std::string_view key, int32_t value);
  bool set_string(std::string_view key, std::string_view value);
  // Every change of the batch or none, as one transaction.
  [[nodiscard]] bool commit(const Batch& batch);

  // Opened on a file it could read but not write.
  bool read_only() const { return read_only_; }
  // Why writes fail (read-only, full disk, ...); empty while they work.
  const std::string& problem() const { return problem_; }
  // Called with a one-line message when writes start failing (at open for a read-only store),
  // so the game can tell the player; again only after they worked in between.
  void set_failure_listener(std::function<void(const std::string&)> listener);

  // Sorted by key in byte order, for the state dump.
  std::vector<Entry> entries() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  using Mirror = std::map<std::string, Value, std::less<>>;
  struct Connection;
  struct Attempt;
  enum class Mode { ReadWrite, ReadOnly };

  static Attempt try_open(const std::filesystem::path& file, Mode mode);
  SettingsStore(std::filesystem::path file, Log& log, DataDirLock lock, Attempt attempt);
  bool write_all(const Batch& batch);
  void failed(std::string_view key, std::string reason);

  std::filesystem::path file_;
  Log& log_;
  DataDirLock lock_;
  std::unique_ptr<Connection> connection_;
  Mirror mirror_;
  bool read_only_ = false;
  bool failing_ = false;
  std::string problem_;
  std::function<void(const std::string&)> failure_listener_;
};

}  // namespace engine
