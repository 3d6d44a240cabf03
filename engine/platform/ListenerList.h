// ListenerList: the engine's one list of run-time listeners (log lines, button clicks, drag
// notifications). Listeners may add and remove listeners, clear the list or raise it again while
// it is being raised; each raise calls the listeners it started with that are still registered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Identifies one registration; 0 is never handed out, so it can stand for "none".
using ListenerToken = std::uint64_t;

template <class... Args>
class ListenerList {
 public:
  using Listener = std::function<void(Args...)>;
  using Token = ListenerToken;

  ListenerList() = default;
  // Listeners usually capture their owner: a copy would call them for the wrong one.
  ListenerList(const ListenerList&) = delete;
  ListenerList& operator=(const ListenerList&) = delete;
  // A raise that is running when the list goes away calls none of the listeners left.
  ~ListenerList() { clear(); }

  Token add(Listener listener) {
    const Token token = ++last_;
    slots_.push_back(std::make_shared<Slot>(Slot{token, std::move(listener), false}));
    return token;
  }

  // False when the token is not (or no longer) registered.
  bool remove(Token token) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
      if ((*it)->token != token) continue;
      (*it)->removed = true;
      slots_.erase(it);
      return true;
    }
    return false;
  }

  void clear() {
    for (auto& slot : slots_) slot->removed = true;
    slots_.clear();
  }

  std::size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }

  void raise(const Args&... args) {
    each([&](const Listener& listener) { listener(args...); });
  }

  // Hands each listener to `call`, which invokes it (e.g. inside the game's callback guard).
  // The listeners of this raise are held by a snapshot: one that removes itself or clears the
  // list is not freed while it runs, and the list may even be destroyed by a listener.
  template <class Call>
  void each(Call&& call) {
    if (slots_.empty()) return;
    const std::vector<std::shared_ptr<Slot>> snapshot = slots_;
    for (const auto& slot : snapshot)
      if (!slot->removed) call(slot->listener);
  }

 private:
  struct Slot {
    Token token;
    Listener listener;
    bool removed;
  };

  std::vector<std::shared_ptr<Slot>> slots_;
  Token last_ = 0;
};

}  // namespace engine
