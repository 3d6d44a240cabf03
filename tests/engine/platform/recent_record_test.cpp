// A long run keeps the newest entries of its records and counts the rest; a short one keeps all.
#include "engine/platform/RecentRecord.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Checks that RecentRecord keeps the newest entries within a bound and counts the ones it lets go.
// Each row pushes 0, 1, 2 and so on, so the value of the oldest entry left equals the number
// dropped. The last test expects the same bound of the log's lines.
struct Case {
  const char* name;
  int kept;
  int pushed;
  int first_left;  // value of the oldest entry still kept
  std::uint64_t dropped;
};

class RecentRecordCases : public ::testing::TestWithParam<Case> {};

TEST_P(RecentRecordCases, KeepsTheNewestAndCountsTheRest) {
  const Case& c = GetParam();
  RecentRecord<int> record(static_cast<std::size_t>(c.kept));
  for (int i = 0; i < c.pushed; ++i) record.push(i);
  const auto& e = record.entries();
  ASSERT_FALSE(e.empty());
  EXPECT_EQ(e.front(), c.first_left);
  EXPECT_EQ(e.back(), c.pushed - 1);  // the newest is never lost
  EXPECT_GE(e.size(), std::min<std::size_t>(c.kept, c.pushed));
  // Uses record.kept() and not c.kept, because a limit of 0 is raised to 1.
  EXPECT_LE(e.size(), 2 * record.kept());
  EXPECT_EQ(record.dropped() + e.size(), static_cast<std::uint64_t>(c.pushed));
  EXPECT_EQ(record.dropped(), c.dropped);
}

// With 4 kept, eight values fit. The ninth drops the oldest four together and leaves 4 to 8.
INSTANTIATE_TEST_SUITE_P(Table, RecentRecordCases,
                         ::testing::Values(Case{"Short", 4, 3, 0, 0},
                                           Case{"UpToTwiceKept", 4, 8, 0, 0},
                                           Case{"OneOver", 4, 9, 4, 4},
                                           Case{"ManyTimesOver", 4, 1000, 992, 992},
                                           Case{"ZeroKeepsOne", 0, 5, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecentRecord, ALongRunOfLogLinesStaysBounded) {
  Log log;
  log.set_stderr(false);
  // Three times the limit is past the allowed double, so lines must be dropped.
  const int n = static_cast<int>(3 * RecentRecord<std::string>::kDefaultKept);
  for (int i = 0; i < n; ++i) log.info("line " + std::to_string(i));
  EXPECT_LE(log.lines().size(), 2 * RecentRecord<std::string>::kDefaultKept);
  EXPECT_EQ(log.lines().back(), "line " + std::to_string(n - 1));
  EXPECT_EQ(log.lines_dropped() + log.lines().size(), static_cast<std::uint64_t>(n));
}

}  // namespace
}  // namespace engine
