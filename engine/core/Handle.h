// Generational handles: a slot plus the generation it had when the handle was made, so a
// handle to a destroyed object is detected instead of dereferenced.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct Handle {
  uint32_t slot = 0;  // 0 is never used: a default Handle is empty
  uint32_t generation = 0;
  explicit operator bool() const { return slot != 0; }
  friend bool operator==(Handle, Handle) = default;
};

class HandleTable {
 public:
  HandleTable() : entries_(1) {}
  Handle add(void* target);
  void remove(Handle h);
  void* get(Handle h) const {
    if (h.slot == 0 || h.slot >= entries_.size()) return nullptr;
    const Entry& e = entries_[h.slot];
    return e.generation == h.generation ? e.target : nullptr;
  }
  std::size_t live_count() const { return entries_.size() - 1 - free_.size(); }

 private:
  struct Entry {
    void* target = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
};

}  // namespace engine
