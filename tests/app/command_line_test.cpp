/*
 * Checks how command-line arguments become run options and an exit status. Each test hands a list
 * of arguments to the parse helper, which calls app::parse_command_line with string streams in
 * place of the console and returns the status, options and both texts together. An empty status
 * means the program should go on and run, while a set one is the code to stop with: 0 after help
 * or version, 2 after a bad argument. The last test calls app::headless_seconds directly, on
 * options it fills by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Runner.h"

namespace {

// Result of one parse. Options are worth reading only while status is empty; otherwise the text is
// in out for a stop with 0, or in err for a stop with 2.
struct Parsed {
  std::optional<int> status;
  app::RunOptions options;
  std::string out, err;
};

Parsed parse(std::vector<std::string> args) {
  // The program name takes the argv[0] place, so the first test argument sits at index 1 as in a
  // real run.
  args.insert(args.begin(), "robot-workshop");
  std::vector<const char*> argv;
  // The pointers refer to the strings inside args, so args must not be changed or destroyed until
  // the parse call has returned. The array has no closing null; argc alone bounds it.
  for (auto& a : args) argv.push_back(a.c_str());
  Parsed p;
  std::ostringstream out, err;
  p.status =
      app::parse_command_line(static_cast<int>(argv.size()), argv.data(), p.options, out, err);
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(CommandLine, EveryOptionFillsTheRunOptions) {
  const Parsed p = parse({"--headless", "--data-dir", "/tmp/d", "--config", "c.json", "--scene",
                          "Selection", "--script", "s.json", "--seconds", "2.5", "--seed", "42",
                          "--screenshot", "shot.png", "--dump-state", "-", "--check"});
  ASSERT_FALSE(p.status) << p.err;
  const app::RunOptions& o = p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.data_dir, "/tmp/d");
  EXPECT_EQ(o.config, "c.json");
  EXPECT_EQ(o.scene, "Selection");
  EXPECT_FALSE(o.scene_file);
  EXPECT_EQ(o.script, "s.json");
  EXPECT_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.screenshot, "shot.png");
  EXPECT_EQ(o.dump_state, "-");
  EXPECT_TRUE(o.check);

  const Parsed none = parse({});
  ASSERT_FALSE(none.status);
  EXPECT_FALSE(none.options.headless);  // no arguments: the window
  // One expectation covers three optionals: the expression is true as soon as one of them holds a
  // value.
  EXPECT_FALSE(none.options.seconds || none.options.scene || none.options.dump_state);
  EXPECT_EQ(parse({"--scene-file", "x.scene.json"}).options.scene_file, "x.scene.json");
}

TEST(CommandLine, BadArgumentsGiveStatusTwoAndOneLine) {
  // The first list spells out its type so that the loop can deduce the element type for the bare
  // lists after it. Some cases sit just past a limit: 3600.5 seconds, and seed 4294967296, which
  // is 2^32. A wall clock without --headless is refused even though its date is valid.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--frobnicate"},
        {"--seconds"},
        {"--seconds", "0"},
        {"--seed", "-3x"},
        {"--seconds", "inf"},
        {"--seconds", "nan"},
        {"--seconds", "1e9"},
        {"--seconds", "3600.5"},
        {"--seed", "-5"},
        {"--seed", "4294967296"},
        {"--seed", "+5"},
        {"--seed", ""},
        {"--scene", "A", "--scene-file", "b.json"},
        {"--headless", "--wall-clock", "2026-02-30T10:00:00Z"},
        {"--headless", "--wall-clock", "2026-01-05 09:00:00"},
        {"--headless", "--wall-clock", "2026-1-5T9:00:00Z"},
        {"--headless", "--wall-clock", "1969-12-31T23:59:59Z"},
        {"--wall-clock", "2026-01-05T09:00:00Z"},
        {"stray"}}) {
    const Parsed p = parse(args);
    EXPECT_EQ(p.status, 2) << args[0];
    EXPECT_EQ(std::count(p.err.begin(), p.err.end(), '\n'), 1) << p.err;
    // rfind with start position 0 can match only at the very beginning, so this is a prefix test.
    EXPECT_EQ(p.err.rfind("robot-workshop: ", 0), 0u) << p.err;
  }
}

TEST(CommandLine, RangesEndAtAnHourAndThe32BitSeed) {
  // Both limits are inclusive: 4294967295 is 2^32 - 1, the largest value a 32-bit seed holds.
  const Parsed p = parse({"--seconds", "3600", "--seed", "4294967295"});
  ASSERT_FALSE(p.status) << p.err;
  EXPECT_EQ(p.options.seconds, 3600.0);
  EXPECT_EQ(p.options.seed, 4294967295u);
  EXPECT_NE(parse({"--seconds", "inf"}).err.find("at most 3600"), std::string::npos);
  EXPECT_NE(parse({"--seed", "-5"}).err.find("from 0 to 4294967295, got \"-5\""),
            std::string::npos);
}

// A headless run's calendar starts where it is told, a window run keeps the player's real day.
TEST(CommandLine, TheWallClockOfAHeadlessRunStartsWhereItIsTold) {
  using namespace std::chrono;
  // 29 February exists in 2024, a leap year, so this date must pass where 30 February is refused.
  const Parsed p = parse({"--headless", "--wall-clock", "2024-02-29T23:59:58Z"});
  ASSERT_FALSE(p.status) << p.err;
  ASSERT_TRUE(p.options.wall_clock);
  EXPECT_EQ(*p.options.wall_clock, sys_days(2024y / February / 29) + 23h + 59min + 58s);
  EXPECT_FALSE(parse({"--headless"}).options.wall_clock) << "the documented default applies";
  EXPECT_NE(parse({"--wall-clock", "2026-01-05T09:00:00Z"}).err.find("headless"),
            std::string::npos);
}

TEST(CommandLine, HelpGivesEachOptionOneLine) {
  const Parsed p = parse({"--help"});
  EXPECT_EQ(p.status, 0);
  std::istringstream lines(p.out);
  int option_lines = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.find("  --") == 0 || line.find("  -h,--help") == 0) ++option_lines;
  // A new option has to raise this count, and its description must stay on one line that begins
  // with two spaces.
  EXPECT_EQ(option_lines, 15) << p.out;
}

TEST(CommandLine, VersionPrintsTheNameAndVersionAndRunsNothing) {
  const Parsed p = parse({"--version"});
  ASSERT_TRUE(p.status.has_value());
  EXPECT_EQ(*p.status, 0);
  EXPECT_EQ(p.out.rfind("robot-workshop ", 0), 0u) << p.out;
  EXPECT_FALSE(parse({"--fullscreen"}).status) << "a window option, not a stop";
  EXPECT_TRUE(parse({"--fullscreen"}).options.fullscreen);
}

TEST(CommandLine, HeadlessRunsLastOneSecondPastTheScriptUnlessToldOtherwise) {
  app::RunOptions o;
  EXPECT_DOUBLE_EQ(app::headless_seconds(o, 0), 1.0);
  // The script's end plus one second: 4.5 + 1 = 5.5. An explicit length replaces the sum even when
  // it is shorter than the script, as the 2 below shows.
  EXPECT_DOUBLE_EQ(app::headless_seconds(o, 4.5), 5.5);
  o.seconds = 2;
  EXPECT_DOUBLE_EQ(app::headless_seconds(o, 4.5), 2.0);
}

}  // namespace
