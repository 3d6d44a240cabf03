/*
 * Converts between system_clock times and tagged 64-bit values by shifting the epoch, scaling
 * between nanoseconds and 100 ns ticks, and setting or masking the top two bits. Encoding marks
 * its result as local, while decoding applies a zone offset only to kind 0. The text functions
 * wrap the integer ones, so the range check sits in decode_date alone.
 */
#include "engine/platform/DateBinary.h"

#include <charconv>
#include <ctime>

namespace engine {

namespace {

constexpr uint64_t kKindMask = 0xC000000000000000ULL;
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;
constexpr uint64_t kLocalFlag = 0x8000000000000000ULL;
constexpr uint64_t kUtcFlag = 0x4000000000000000ULL;
// 9999-12-31 23:59:59.9999999.
constexpr int64_t kMaxTicks = 3155378975999999999LL;

int64_t ticks_of(SystemTime when) {
  using namespace std::chrono;
  const auto ns = duration_cast<nanoseconds>(when.time_since_epoch()).count();
  // Integer division drops what is below one tick: 250 ns after the Unix epoch adds 2 ticks.
  return kTicksToUnixEpoch + ns / 100;
}

SystemTime time_of(int64_t ticks) {
  using namespace std::chrono;
  return SystemTime(
      duration_cast<SystemTime::duration>(nanoseconds((ticks - kTicksToUnixEpoch) * 100)));
}

// Seconds the local zone is ahead of UTC at `utc_seconds`.
long local_offset_seconds(std::time_t utc_seconds) {
  std::tm local{};
  localtime_r(&utc_seconds, &local);
  // tm_gmtoff includes daylight saving in force at that moment, so the result can differ between
  // dates in one zone.
  return local.tm_gmtoff;
}

}  // namespace

int64_t encode_local_date(SystemTime when) {
  // Bit 63 is the sign bit, so encoded values are negative as signed integers.
  return static_cast<int64_t>(kLocalFlag | (static_cast<uint64_t>(ticks_of(when)) & kTicksMask));
}

std::optional<SystemTime> decode_date(int64_t binary) {
  const auto bits = static_cast<uint64_t>(binary);
  const auto ticks = static_cast<int64_t>(bits & kTicksMask);
  if (ticks > kMaxTicks) return std::nullopt;
  const uint64_t kind = bits & kKindMask;
  if (kind == 0) {
    // Wall-clock ticks of no stated zone: taken as this machine's local time.
    const std::time_t approx =
        static_cast<std::time_t>((ticks - kTicksToUnixEpoch) / kTicksPerSecond);
    // Noon in a zone two hours ahead loses 7200 * 10,000,000 ticks and becomes 10:00 UTC.
    return time_of(ticks - local_offset_seconds(approx) * kTicksPerSecond);
  }
  (void)kUtcFlag;
  // Kinds 1, 2 and 3 all carry UTC ticks, so none of them needs an offset.
  return time_of(ticks);
}

std::string encode_local_date_text(SystemTime when) {
  return std::to_string(encode_local_date(when));
}

std::optional<SystemTime> decode_date_text(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The ptr test rejects trailing characters such as the x in "12x"; from_chars itself accepts no
  // leading space or plus sign.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return decode_date(value);
}

double days_between(SystemTime earlier, SystemTime later) {
  return std::chrono::duration<double>(later - earlier).count() / 86400.0;
}

}  // namespace engine
