// The durable side of analytics: events waiting for upload, one row each in a SQLite table of
// their own file, so nothing queued is lost across a kill; removed only once a server took them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace engine {

class AnalyticsQueue {
 public:
  // Opens (creating) the queue file; ":memory:" keeps it for this run only. A file SQLite
  // reports as damaged is moved aside (its new name in `moved_aside`) and a fresh queue started,
  // as the settings store does. Throws std::runtime_error naming the file and SQLite's reason.
  static std::unique_ptr<AnalyticsQueue> open(const std::filesystem::path& file,
                                              std::filesystem::path* moved_aside = nullptr);
  ~AnalyticsQueue();
  AnalyticsQueue(const AnalyticsQueue&) = delete;
  AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

  // One event's upload text; false when it could not be stored.
  bool push(const std::string& record);
  // Up to `count` of the oldest records, with their ids in queue order.
  std::vector<std::pair<int64_t, std::string>> oldest(int count) const;
  // Drops every record up to and including `last_id` (a batch the server accepted).
  bool remove_through(int64_t last_id);
  int64_t size() const;

 private:
  explicit AnalyticsQueue(sqlite3* db) : db_(db) {}
  // SQLite's result code of the first step that failed, SQLITE_OK when the queue is ready.
  int prepare_file();

  sqlite3* db_;
};

}  // namespace engine
