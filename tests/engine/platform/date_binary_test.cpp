/*
 * Pins the 64-bit date format from both sides: instants are encoded to integers or text, decoded
 * again and compared with the starting instant. The upper two bits tell how the ticks below are to
 * be read: as local kind, UTC kind or with no zone. Only the no-zone test depends on the process
 * time zone, so it sets TZ for its own scope.
 */
#include "engine/platform/DateBinary.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/EnvOverride.h"

namespace {

using namespace std::chrono;
using engine::SystemTime;

SystemTime utc(int y, unsigned m, unsigned d, int h = 0, int min = 0) {
  return sys_days(year{y} / month{m} / day{d}) + hours{h} + minutes{min};
}

TEST(DateBinary, KnownInstantsEncodeToTheirKnownTexts) {
  struct Case {
    SystemTime when;
    const char* text;
  };
  // Local kind: bit 63 over the UTC ticks (2020-01-01 is 637134336000000000 ticks).
  const Case cases[] = {
      {utc(2020, 1, 1), "-8586237700854775808"},
      {utc(1970, 1, 1), "-8602016068854775808"},
      {utc(2026, 12, 24, 12, 30), "-8584034914854775808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::encode_local_date_text(c.when), c.text);
    const auto back = engine::decode_date_text(c.text);
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_EQ(*back, c.when) << c.text;
  }
}

TEST(DateBinary, LocalKindSetsTheSignBitAndUtcKindDecodesToTheSameInstant) {
  const SystemTime when = utc(2024, 6, 15, 8);
  const int64_t local = engine::encode_local_date(when);
  EXPECT_LT(local, 0);
  // Keeps the 62 tick bits and swaps the kind: bit 63 off, bit 62 on.
  const int64_t utc_kind = static_cast<int64_t>(
      (static_cast<uint64_t>(local) & 0x3FFFFFFFFFFFFFFFULL) | 0x4000000000000000ULL);
  EXPECT_EQ(engine::decode_date(utc_kind), when);
  EXPECT_EQ(engine::decode_date(local), when);
}

TEST(DateBinary, AValueWithNoZoneIsLocalWallClock) {
  {
    // POSIX reverses the sign, so UTC+02 is behind UTC and 06:00 on the wall is 08:00 UTC.
    test::EnvOverride zone("TZ", "UTC+02");  // two hours behind UTC
    tzset();
    const SystemTime wall = utc(2024, 6, 15, 6);  // 06:00 on the wall clock
    const int64_t ticks =
        engine::kTicksToUnixEpoch +
        duration_cast<seconds>(wall.time_since_epoch()).count() * engine::kTicksPerSecond;
    EXPECT_EQ(engine::decode_date(ticks), utc(2024, 6, 15, 8));
  }
  // Runs after the override's scope has closed, so the C library rereads TZ for later tests.
  tzset();
}

TEST(DateBinary, TextThatIsNotAValueDecodesToNothing) {
  // The fourth text overflows 64 bits. The last one fits, but with all 62 tick bits set it is no
  // valid date, so parsing as a number is not enough.
  for (const char* bad : {"", "abc", "12x", "99999999999999999999", "4611686018427387903"})
    EXPECT_FALSE(engine::decode_date_text(bad).has_value()) << bad;
}

TEST(DateBinary, DaysBetweenIsFractional) {
  EXPECT_DOUBLE_EQ(engine::days_between(utc(2024, 1, 1), utc(2024, 1, 2, 12)), 1.5);
  EXPECT_DOUBLE_EQ(engine::days_between(utc(2024, 1, 1), utc(2024, 1, 1)), 0.0);
}

}  // namespace
