// The platform's signed 64-bit date-time encoding, as the first-run date is stored ("StartDate"):
// a 2-bit kind in the top bits (0 no zone stated, 1 UTC, 2 or 3 local) and a 62-bit count of 100 ns
// ticks since 0001-01-01 00:00. A local value carries its ticks as UTC, so it decodes to the same
// instant in any time zone. One encoder and one decoder for the whole game.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using SystemTime = std::chrono::system_clock::time_point;

// Ticks between 0001-01-01 and 1970-01-01.
inline constexpr int64_t kTicksToUnixEpoch = 621355968000000000LL;
inline constexpr int64_t kTicksPerSecond = 10000000LL;

// Local kind: bit 63 set, UTC ticks below.
int64_t encode_local_date(SystemTime when);
// The instant a value stands for; a value with no zone stated is read as local wall-clock ticks.
// Empty for ticks outside 0001-01-01 .. 9999-12-31.
std::optional<SystemTime> decode_date(int64_t binary);

// The decimal text the store keeps, and back (empty for text that is not a valid value).
std::string encode_local_date_text(SystemTime when);
std::optional<SystemTime> decode_date_text(std::string_view text);

// (later - earlier) in fractional days.
double days_between(SystemTime earlier, SystemTime later);

}  // namespace engine
