#include "engine/core/PerGame.h"

#include <vector>

namespace engine::detail {

namespace {

// A function-local list: PerGame values are static members, built in any order at start-up.
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> list;
  return list;
}

}  // namespace

void on_new_game(std::function<void()> reset) {
  resets().push_back(std::move(reset));
}

void reset_per_game_values() {
  for (auto& reset : resets()) reset();
}

}  // namespace engine::detail
