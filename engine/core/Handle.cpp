/*
 * Hands out slots for raw pointers it does not own, reusing freed slots last in, first out.
 */
#include "engine/core/Handle.h"

namespace engine {

Handle HandleTable::add(void* target) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  entries_[slot].target = target;
  return {slot, entries_[slot].generation};
}

void HandleTable::remove(Handle h) {
  if (get(h) == nullptr) return;
  Entry& e = entries_[h.slot];
  e.target = nullptr;
  // Handles to the old target stop matching before the slot is reused.
  ++e.generation;
  free_.push_back(h.slot);
}

}  // namespace engine
