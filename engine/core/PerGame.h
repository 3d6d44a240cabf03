// PerGame<T>: a class-wide value that lasts as long as one Game. Scenes rely on a few such
// values surviving scene loads ("checked for updates once", "the first list shown"); every new
// Game starts them again from their initial value, so a test's game never sees what another
// game of the same process left behind, and no test resets them by hand.
#pragma once

#include <functional>
#include <utility>

namespace engine {

namespace detail {
// Every PerGame value registers its reset here; Game's constructor runs them all.
void on_new_game(std::function<void()> reset);
void reset_per_game_values();
}  // namespace detail

template <class T>
class PerGame {
 public:
  explicit PerGame(T initial = T{}) : initial_(initial), value_(std::move(initial)) {
    detail::on_new_game([this] { value_ = initial_; });
  }
  PerGame(const PerGame&) = delete;
  PerGame& operator=(const PerGame&) = delete;

  PerGame& operator=(T value) {
    value_ = std::move(value);
    return *this;
  }
  operator const T&() const { return value_; }
  operator T&() { return value_; }
  const T& get() const { return value_; }
  T& get() { return value_; }
  // Members of the value (a list's size, an optional's reset).
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

 private:
  T initial_;
  T value_;
};

}  // namespace engine
