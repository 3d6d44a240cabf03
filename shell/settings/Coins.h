// Coin arithmetic: balances and prices are 32-bit in the store, but sums and differences are
// taken in 64 bits and clamped back, so no balance or price, however large, can wrap around.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace coins {

// `balance` changed by `delta`, held to the range the store keeps.
inline int32_t changed_balance(int32_t balance, int64_t delta) {
  const int64_t value = static_cast<int64_t>(balance) + delta;
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace coins
