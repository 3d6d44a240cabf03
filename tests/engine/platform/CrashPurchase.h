// The purchases of the crash test, shared by its writer and its checks: purchase n stores
// "Lock_<n>" = 1 and takes kPrice coins from a balance that started at kStartBalance, in one
// batch, so the balance alone says how many purchases are stored.
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/SettingsStore.h"

namespace engine::testing {

inline constexpr int32_t kStartBalance = 2'000'000'000;
inline constexpr int32_t kPrice = 7;

inline std::string lock_key(int32_t n) {
  return "Lock_" + std::to_string(n);
}

inline int32_t purchases_made(const SettingsStore& store) {
  return (kStartBalance - store.get_int("HighsSore", kStartBalance)) / kPrice;
}

inline SettingsStore::Batch purchase(const SettingsStore& store, int32_t n) {
  return SettingsStore::Batch()
      .set_int(lock_key(n), 1)
      .set_int("HighsSore", store.get_int("HighsSore", kStartBalance) - kPrice);
}

}  // namespace engine::testing
