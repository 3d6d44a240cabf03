// Log: lines reach the file, lines() and every listener in order; the switch silences them all;
// listeners may unregister themselves or each other while a line is delivered.
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

using engine::testing::read_file;
using engine::testing::TempDir;

class LogTest : public ::testing::Test {
 protected:
  // Tests start with the stderr echo off; those that check the echo itself rely on this or turn it
  // on.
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
  EXPECT_EQ(read_file(dir_ / "log.txt"), "first\nsecond\nthird\nfourth\n");
  const std::vector<std::pair<LogLevel, std::string>> expected = {{LogLevel::Info, "first"},
                                                                  {LogLevel::Warning, "second"},
                                                                  {LogLevel::Error, "third"},
                                                                  {LogLevel::Warning, "fourth"}};
  EXPECT_EQ(seen, expected);
}

TEST_F(LogTest, FileIsAppendedNotReplaced) {
  testing::write_file(dir_ / "log.txt", "earlier run\n");
  {
    // This log is destroyed at the end of the block, so its line is in the file before log_ opens
    // the same path.
    Log other;
    other.set_stderr(false);
    other.open_file(dir_ / "log.txt");
    other.info("second run");
  }
  log_.open_file(dir_ / "log.txt");
  log_.info("third run");
  EXPECT_EQ(read_file(dir_ / "log.txt"), "earlier run\nsecond run\nthird run\n");
}

TEST_F(LogTest, DisabledLogWritesNothingAnywhere) {
  log_.open_file(dir_ / "log.txt");
  // The echo is on here, so an empty capture shows that set_enabled(false) silenced it, not the
  // fixture's setting.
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
  EXPECT_EQ(read_file(dir_ / "log.txt"), "");

  // Lines hidden while disabled are not replayed: the file, lines() and the listener each get just
  // "shown". The file stays open and the listener stays registered throughout.
  log_.set_enabled(true);
  ::testing::internal::CaptureStderr();
  log_.warning("shown");
  // The level prefix appears on stderr only; lines() and the file hold the bare text.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "warning: shown\n");
  EXPECT_EQ(log_.lines(), std::vector<std::string>{"shown"});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(read_file(dir_ / "log.txt"), "shown\n");
}

TEST_F(LogTest, StderrEchoCanBeSwitchedOffAlone) {
  ::testing::internal::CaptureStderr();
  log_.error("quiet");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(log_.lines(), std::vector<std::string>{"quiet"});
}

TEST_F(LogTest, ListenerCanRemoveItselfAndOthersDuringDelivery) {
  std::vector<std::string> order;
  int second = 0;
  // Both ids are captured by reference because neither is known when the lambda is built. They are
  // assigned before the first line is logged, so the callback reads the final values.
  int first = log_.add_listener([&](LogLevel, const std::string& line) {
    order.push_back("first:" + line);
    log_.remove_listener(first);
    log_.remove_listener(second);
  });
  second = log_.add_listener(
      [&](LogLevel, const std::string& line) { order.push_back("second:" + line); });
  log_.add_listener([&](LogLevel, const std::string& line) { order.push_back("third:" + line); });
  log_.info("a");
  log_.info("b");
  // During "a" the first listener removes itself and the second, so the second is skipped within
  // that same delivery. The third must not be skipped by the removal, and alone hears "b".
  EXPECT_EQ(order, (std::vector<std::string>{"first:a", "third:a", "third:b"}));
}

TEST_F(LogTest, ListenerAddedDuringDeliveryStartsWithTheNextLine) {
  std::vector<std::string> late;
  bool added = false;
  log_.add_listener([&](LogLevel, const std::string&) {
    // Without this guard each line would register one more inner listener.
    if (added) return;
    added = true;
    log_.add_listener([&](LogLevel, const std::string& line) { late.push_back(line); });
  });
  log_.info("a");
  log_.info("b");
  // The inner listener is registered while "a" is being delivered and must not receive it.
  EXPECT_EQ(late, std::vector<std::string>{"b"});
}

TEST_F(LogTest, RemovedListenerHearsNothingMore) {
  int calls = 0;
  const int id = log_.add_listener([&](LogLevel, const std::string&) { ++calls; });
  log_.info("a");
  log_.remove_listener(id);
  // Removing an id that is already gone must do nothing.
  log_.remove_listener(id);
  log_.info("b");
  EXPECT_EQ(calls, 1);
}

TEST_F(LogTest, UnopenableFileIsReportedAndLoggingGoesOn) {
  // open_file does not throw when the parent directory is missing; the failure becomes an ordinary
  // line in the log, and later lines are still kept.
  log_.open_file(dir_ / "no-such-dir" / "log.txt");
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_NE(log_.lines()[0].find("no-such-dir"), std::string::npos);
  log_.info("still here");
  EXPECT_EQ(log_.lines().back(), "still here");
}

}  // namespace
}  // namespace engine
