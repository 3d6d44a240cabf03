// Log: lines reach the file, lines() and every listener in order; the switch silences them all;
// listeners may unregister themselves or each other while a line is delivered.
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <utility>

#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

using engine::testing::read_file;
using engine::testing::TempDir;

// The file without its time stamps; fails the test when a line has none.
std::string untimed(const std::filesystem::path& file) {
  // 25 characters in all, with the closing space; any character other than 0 must match exactly.
  const std::string shape = "0000-00-00 00:00:00.000Z ";  // 0: any digit
  const auto stamped = [&](const std::string& line) {
    // Without this check a short line would be read past its end.
    if (line.size() < shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
      if (shape[i] == '0' ? !std::isdigit(static_cast<unsigned char>(line[i]))
                          : line[i] != shape[i])
        return false;
    return true;
  };
  std::istringstream in(read_file(file));
  std::string out, line;
  while (std::getline(in, line)) {
    // A non-fatal check, since a fatal one cannot be used in a function that returns a value. The
    // line is still added, so the caller's comparison shows it too.
    EXPECT_TRUE(stamped(line)) << "no time on: " << line;
    // The smaller of the two lengths keeps substr from throwing on a line shorter than the stamp.
    out += line.substr(std::min(line.size(), shape.size())) + "\n";
  }
  return out;
}

// Echo to stderr is off from the start, so tests that need it switch it on. The log is declared
// after the directory and so is destroyed before it.
class LogTest : public ::testing::Test {
 protected:
  LogTest() { log_.set_stderr(false); }
  TempDir dir_;
  Log log_;
};

TEST_F(LogTest, EveryLevelReachesFileLinesAndListenersAsGiven) {
  log_.open_file(dir_ / "log.txt");
  std::vector<std::pair<LogLevel, std::string>> seen;
  log_.add_listener(
      [&](LogLevel level, const std::string& line) { seen.emplace_back(level, line); });
  log_.info("first");
  log_.warning("second");
  log_.error("third");
  log_.write(LogLevel::Warning, "fourth");

  EXPECT_EQ(log_.lines(), (std::vector<std::string>{"first", "second", "third", "fourth"}));
  // Only the file has the level as a prefix, and info has none. lines() and the listeners get the
  // bare text, the listeners with the level beside it.
  EXPECT_EQ(untimed(dir_ / "log.txt"), "first\nwarning: second\nerror: third\nwarning: fourth\n");
  const std::vector<std::pair<LogLevel, std::string>> expected = {{LogLevel::Info, "first"},
                                                                  {LogLevel::Warning, "second"},
                                                                  {LogLevel::Error, "third"},
                                                                  {LogLevel::Warning, "fourth"}};
  EXPECT_EQ(seen, expected);
}

TEST_F(LogTest, FileIsAppendedNotReplaced) {
  {
    // A separate Log in its own scope stands for an earlier run: it is gone before the second one
    // opens the same file.
    Log other;
    other.set_stderr(false);
    other.open_file(dir_ / "log.txt");
    other.info("first run");
  }
  log_.open_file(dir_ / "log.txt");
  log_.info("second run");
  EXPECT_EQ(untimed(dir_ / "log.txt"), "first run\nsecond run\n");
}

TEST_F(LogTest, EachRunStartsWithItsBannerInTheFileOnly) {
  log_.open_file(dir_ / "log.txt", "robot-workshop 1.2.3 started");
  log_.info("line");
  EXPECT_EQ(untimed(dir_ / "log.txt"), "robot-workshop 1.2.3 started\nline\n");
  // The banner gets a time stamp in the file like other lines, but it does not show up in lines().
  EXPECT_EQ(log_.lines(), std::vector<std::string>{"line"});
}

TEST_F(LogTest, AFullFileIsKeptAsDotOneAndStartedAgain) {
  // Lines here are 25 bytes of time, 3 of text and the newline: 29 bytes.
  log_.set_file_limit(100);
  log_.open_file(dir_ / "log.txt");
  // Three lines make 87 bytes and a fourth would make 116, over the limit of 100. So the file is
  // moved aside before ddd is written, and no line is split.
  for (const char* line : {"aaa", "bbb", "ccc", "ddd", "eee"}) log_.info(line);
  EXPECT_EQ(untimed(dir_ / "log.txt.1"), "aaa\nbbb\nccc\n");
  EXPECT_EQ(untimed(dir_ / "log.txt"), "ddd\neee\n");
  for (const char* line : {"fff", "ggg"}) log_.info(line);
  // A single old file is kept: the second rotation replaces it, and aaa to ccc are gone from disk.
  EXPECT_EQ(untimed(dir_ / "log.txt.1"), "ddd\neee\nfff\n");
  EXPECT_EQ(untimed(dir_ / "log.txt"), "ggg\n");
  // Rotation concerns the file only; lines() still holds all seven.
  EXPECT_EQ(log_.lines().size(), 7u);
}

TEST_F(LogTest, AFileFullFromAnEarlierRunIsRotatedAtOpen) {
  testing::write_file(dir_ / "log.txt", std::string(200, 'x') + "\n");
  log_.set_file_limit(100);
  log_.open_file(dir_ / "log.txt", "banner");
  // Read raw, because this content was written without time stamps. At 201 bytes it is already
  // over the limit, so it is moved aside before the banner is written.
  EXPECT_EQ(read_file(dir_ / "log.txt.1"), std::string(200, 'x') + "\n");
  EXPECT_EQ(untimed(dir_ / "log.txt"), "banner\n");
}

TEST_F(LogTest, DisabledLogWritesNothingAnywhere) {
  log_.open_file(dir_ / "log.txt");
  // Switched on here so that the empty stderr below can only come from the disabled log.
  log_.set_stderr(true);
  int calls = 0;
  log_.add_listener([&](LogLevel, const std::string&) { ++calls; });
  log_.set_enabled(false);
  EXPECT_FALSE(log_.enabled());

  ::testing::internal::CaptureStderr();
  log_.info("hidden");
  log_.warning("hidden");
  log_.error("hidden");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(log_.lines().empty());
  EXPECT_EQ(calls, 0);
  // The file was opened before the switch, so it exists but stays empty.
  EXPECT_EQ(read_file(dir_ / "log.txt"), "");

  log_.set_enabled(true);
  ::testing::internal::CaptureStderr();
  log_.warning("shown");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "warning: shown\n");
  // Lines written while disabled are dropped, not held back: only the new one appears after
  // switching on again.
  EXPECT_EQ(log_.lines(), std::vector<std::string>{"shown"});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(untimed(dir_ / "log.txt"), "warning: shown\n");
}

TEST_F(LogTest, StderrEchoCanBeSwitchedOffAlone) {
  ::testing::internal::CaptureStderr();
  log_.error("quiet");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(log_.lines(), std::vector<std::string>{"quiet"});
}

TEST_F(LogTest, ListenerCanRemoveItselfAndOthersDuringDelivery) {
  std::vector<std::string> order;
  // Declared before the first listener so that it can be captured by reference. Both tokens are
  // read at delivery, when they have their final values.
  engine::ListenerToken second = 0;
  engine::ListenerToken first = log_.add_listener([&](LogLevel, const std::string& line) {
    order.push_back("first:" + line);
    log_.remove_listener(first);
    log_.remove_listener(second);
  });
  second = log_.add_listener(
      [&](LogLevel, const std::string& line) { order.push_back("second:" + line); });
  log_.add_listener([&](LogLevel, const std::string& line) { order.push_back("third:" + line); });
  log_.info("a");
  log_.info("b");
  // During "a" the first listener removes the second before its turn, and the third is still
  // called. By "b" only the third is left.
  EXPECT_EQ(order, (std::vector<std::string>{"first:a", "third:a", "third:b"}));
}

TEST_F(LogTest, ListenerAddedDuringDeliveryStartsWithTheNextLine) {
  std::vector<std::string> late;
  bool added = false;
  log_.add_listener([&](LogLevel, const std::string&) {
    // Without this guard each further line would register one more listener, and "b" would add
    // another.
    if (added) return;
    added = true;
    log_.add_listener([&](LogLevel, const std::string& line) { late.push_back(line); });
  });
  log_.info("a");
  log_.info("b");
  EXPECT_EQ(late, std::vector<std::string>{"b"});
}

TEST_F(LogTest, RemovedListenerHearsNothingMore) {
  int calls = 0;
  const engine::ListenerToken id =
      log_.add_listener([&](LogLevel, const std::string&) { ++calls; });
  log_.info("a");
  log_.remove_listener(id);
  // Removing the same token twice must do no harm.
  log_.remove_listener(id);
  log_.info("b");
  EXPECT_EQ(calls, 1);
}

TEST_F(LogTest, UnopenableFileIsReportedAndLoggingGoesOn) {
  // The parent directory does not exist, so opening fails. The failure becomes a line in the log
  // itself, naming the path, and nothing is thrown.
  log_.open_file(dir_ / "no-such-dir" / "log.txt");
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_NE(log_.lines()[0].find("no-such-dir"), std::string::npos);
  log_.info("still here");
  EXPECT_EQ(log_.lines().back(), "still here");
}

}  // namespace
}  // namespace engine
