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
#include <variant>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {

// Durability. The file runs in write-ahead-log mode with synchronous=NORMAL and every write is
// its own transaction. A write returns once its commit frame is in the WAL file, i.e. in the
// kernel's page cache, so a crash or kill of the process loses nothing that was written; SQLite
// replays the WAL on the next open. Only a power loss or kernel crash can roll back the last few
// commits, and even then the file stays consistent. synchronous=FULL would close that gap with an
// fsync per write, which costs milliseconds per call on phone flash, and the game writes the coin
// balance once per coin picked up in the middle of a run; that is not worth a stalled frame.
//
// Reads come from the in-memory mirror loaded at open, so they never touch the disk. A write that
// the disk refuses still updates the mirror (the rest of the run stays consistent) and is reported
// as an error line in the log. Main thread only; no locking.
class SettingsStore {
 public:
  struct Entry {
    std::string key;
    bool is_int;
    int32_t int_value;
    std::string string_value;
  };

  // Opens or creates the file. A damaged or unreadable file (not a database, failing its quick
  // check, an unreadable schema, read-only) is renamed to `<file>.damaged-<n>` together with its
  // -wal/-shm companions, a warning line names both paths, and a fresh store starts in its place.
  // Throws std::runtime_error naming the file when no store can be made there (missing directory,
  // full disk) or when another process holds the file locked: moving a live store aside would
  // split the player's data between two files.
  // `log` must outlive the store: failed writes are reported to it.
  static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file, Log& log);

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Absent keys and keys that hold the other type give the default.
  int32_t get_int(std::string_view key, int32_t def = 0) const;
  std::string get_string(std::string_view key, std::string_view def = {}) const;
  // A write replaces the previous value whatever its type.
  void set_int(std::string_view key, int32_t value);
  void set_string(std::string_view key, std::string_view value);
  bool has_key(std::string_view key) const;

  // Sorted by key in byte order, for the state dump.
  std::vector<Entry> entries() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  using Value = std::variant<int32_t, std::string>;
  using Mirror = std::map<std::string, Value, std::less<>>;
  struct Connection;
  struct Attempt;

  static Attempt try_open(const std::filesystem::path& file);
  SettingsStore(std::filesystem::path file, Log& log, std::unique_ptr<Connection> connection,
                Mirror mirror);
  void remember(std::string_view key, Value value);
  void persist(std::string_view key, const Value& value);

  std::filesystem::path file_;
  Log& log_;
  std::unique_ptr<Connection> connection_;
  Mirror mirror_;
};

}  // namespace engine
