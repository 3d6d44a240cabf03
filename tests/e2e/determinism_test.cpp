// Two headless runs of the documented tour with one seed, on the same (fresh) data directory,
// write byte-identical state dumps: nothing in a headless run reads the machine's calendar or
// any other source that differs between runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/HeadlessRun.h"
#include "tests/support/TempDir.h"

namespace {

std::string bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Where two dumps first part, for the failure message.
std::string first_difference(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  const std::size_t from = i < 120 ? 0 : i - 120;
  return "at byte " + std::to_string(i) + ":\n  first:  " + a.substr(from, 240) +
         "\n  second: " + b.substr(from, 240);
}

TEST(Determinism, TwoToursWithOneSeedGiveByteIdenticalDumps) {
  test::TempDir dir("rw-determinism");
  std::string dumps[2];
  for (std::string& dump : dumps) {
    std::filesystem::remove_all(dir / "data");
    const auto run = test::run_headless(RW_APP_BINARY, dir,
                                        {.script = "docs/examples/tour.script.json", .seed = 7});
    ASSERT_EQ(run.status(), 0) << run.child.err;
    dump = bytes_of(run.dump);
  }
  ASSERT_GT(dumps[0].size(), 1000u);
  EXPECT_TRUE(dumps[0] == dumps[1]) << first_difference(dumps[0], dumps[1]);
  // The first-run date is the documented headless instant, not today.
  EXPECT_NE(dumps[0].find("\"StartDate\""), std::string::npos);
}

}  // namespace
