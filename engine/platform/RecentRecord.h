// RecentRecord: what a long run keeps of a record for the state dump (log lines, sounds played).
// A child may play for hours in one run, so only the newest entries are kept and the number left
// out is counted; a short scripted run never reaches the limit and sees every entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class RecentRecord {
 public:
  static constexpr std::size_t kDefaultKept = 10000;

  explicit RecentRecord(std::size_t kept = kDefaultKept) : kept_(kept == 0 ? 1 : kept) {}

  void push(T entry) {
    // Trimmed in halves so that a push stays O(1) on average and entries() stays contiguous.
    if (entries_.size() >= 2 * kept_) {
      const std::size_t cut = entries_.size() - kept_;
      entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(cut));
      dropped_ += cut;
    }
    entries_.push_back(std::move(entry));
  }

  // Oldest first; between kept() and twice as many once the limit is reached.
  const std::vector<T>& entries() const { return entries_; }
  std::uint64_t dropped() const { return dropped_; }
  std::size_t kept() const { return kept_; }

 private:
  std::size_t kept_;
  std::vector<T> entries_;
  std::uint64_t dropped_ = 0;
};

}  // namespace engine
