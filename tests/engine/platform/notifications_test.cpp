// Local notifications: the argument vector handed to the desktop's timer (no shell, so text is
// never a command), and pending notifications kept across a restart with their due times.
#include "engine/platform/Notifications.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "tests/engine/platform/TempDir.h"
#include "tests/support/EnvOverride.h"

namespace engine {
namespace {

using testing::TempDir;

// Checks the two things Notifications must get right: the argument vector built for the desktop
// timer, and the JSON file that carries pending notifications from one instance to the next. Due
// times are absolute milliseconds, so the tests fix the clock at kNow and compare exact values. In
// the fixture, make() opens the same file in the same directory each time, which turns a second
// make() into a restart. What goes wrong is read from the shared log_, where the number of lines
// matters as much as their text.
constexpr int64_t kNow = 1'800'000'000'000;  // a fixed wall clock, in ms

// A negative ms gives a notification that is already due at kNow. The id 7 comes back in the
// expected --description argument.
ScheduledNotification due_in(int64_t ms, std::string title, std::string text) {
  ScheduledNotification n;
  n.id = 7;
  n.due_unix_ms = kNow + ms;
  n.request.title = std::move(title);
  n.request.text = std::move(text);
  return n;
}

TEST(NotificationsTest, TheDesktopCommandPassesEveryTextAsOneArgument) {
  struct Case {
    int64_t in_ms;
    const char* title;
    const char* text;
    const char* on_active;
    // Rows that leave these two out expect the text unchanged, because the defaults copy the
    // members set before them. The "$(rm -rf ~)" row gives only title_sent, so its text is
    // expected as written.
    const char* title_sent = title;
    const char* text_sent = text;
  } cases[] = {
      {86'400'000, "Your robot misses you!", "Come back and build", "--on-active=86400s"},
      {200, "--help", "-u critical", "--on-active=1s"},  // never less than a second
      // Already due; systemd would expand "$..." itself, so every "$" goes doubled.
      {-5000, "$(rm -rf ~)", "a; b | c && 'd' \"e\"", "--on-active=1s", "$$(rm -rf ~)"},
      {60'000, "Hi $HOME", "${USER} has $5 $$", "--on-active=60s", "Hi $$HOME",
       "$${USER} has $$5 $$$$"},
      {1500, "", "", "--on-active=2s"},  // rounded up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // The delay is due time minus kNow, rounded up to whole seconds and never below one: 1500 ms
    // gives 2s, while 200 ms and -5000 ms both give 1s.
    const auto argv =
        Notifications::desktop_command(due_in(c.in_ms, c.title, c.text), kNow, "Robot Workshop");
    // The "--" ends notify-send's options, so a title of "--help" is shown as text instead of
    // being obeyed. Comparing the whole vector also proves that an empty title and text still
    // travel as two empty arguments.
    const std::vector<std::string> expected = {"systemd-run",
                                               "--user",
                                               "--quiet",
                                               "--collect",
                                               c.on_active,
                                               "--timer-property=AccuracySec=1s",
                                               "--description=Robot Workshop notification 7",
                                               "notify-send",
                                               "--app-name=Robot Workshop",
                                               "--",
                                               c.title_sent,
                                               c.text_sent};
    EXPECT_EQ(argv, expected);
  }
}

class NotificationsStoreTest : public ::testing::Test {
 protected:
  NotificationsStoreTest() { log_.set_stderr(false); }
  // The clock has to be set before open(), because reading the file already leaves out what is due
  // by then. The lambda holds its own copy of now, as it lives on in the returned object.
  Notifications make(int64_t now) {
    Notifications n(log_);
    n.set_wall_clock([now] { return now; });
    n.open(dir_.path() / "notifications.json");
    return n;
  }

  // Shared by all instances a test makes, so its lines add up across restarts.
  Log log_;
  TempDir dir_;
};

TEST_F(NotificationsStoreTest, PendingOnesSurviveARestartUntilTheyAreDue) {
  {
    Notifications first = make(kNow);
    first.initialize();
    // The delay is given in seconds, while the stored due time is in milliseconds: 86400 becomes
    // kNow + 86'400'000.
    EXPECT_EQ(first.schedule({"A day", "text 1", 86400, "icon_0", "icon_1", "data 1"}), 1);
    EXPECT_EQ(first.schedule({"A week", "text 2", 7 * 86400, "icon_0", "icon_1", ""}), 2);
  }
  {
    Notifications next = make(kNow + 3'600'000);  // an hour later
    next.initialize();                            // keeps what is pending
    ASSERT_EQ(next.scheduled().size(), 2u);
    const auto& day = next.scheduled()[0];
    EXPECT_TRUE(day.restored);
    EXPECT_EQ(day.id, 1);
    // The due time is kept as an absolute moment. Had the delay been counted again from the
    // restart, it would be an hour later.
    EXPECT_EQ(day.due_unix_ms, kNow + 86'400'000);
    EXPECT_EQ(day.request.title, "A day");
    EXPECT_EQ(day.request.small_icon, "icon_0");
    EXPECT_EQ(day.request.large_icon, "icon_1");
    EXPECT_EQ(day.request.data, "data 1");
    EXPECT_EQ(next.schedule({"Three days", "text 3", 3 * 86400, "", "", ""}), 3);  // ids go on
  }
  // Two days after kNow the week has five days left. "Three days" was scheduled an hour after
  // kNow, so it still has 25 hours.
  Notifications later = make(kNow + 2 * 86'400'000);  // the day one has been shown
  ASSERT_EQ(later.scheduled().size(), 2u);
  EXPECT_EQ(later.scheduled()[0].request.title, "A week");
  EXPECT_EQ(later.scheduled()[1].request.title, "Three days");
}

TEST_F(NotificationsStoreTest, AnUnreadableFileIsReportedOnceAndForgotten) {
  dir_.write("notifications.json", "{\"pending\": [");
  Notifications n = make(kNow);
  EXPECT_TRUE(n.scheduled().empty());
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_NE(log_.lines()[0].find("notifications.json is unreadable"), std::string::npos);
  // A rejected file must not stop later saves: this call replaces the damaged text, and the fresh
  // instance below reads the one entry back.
  n.schedule({"t", "x", 60, "", "", ""});
  EXPECT_EQ(make(kNow).scheduled().size(), 1u);
}

TEST_F(NotificationsStoreTest, WithoutTheDesktopsTimerOneLineSaysSoAndEveryRecordIsKept) {
  // An empty PATH: neither systemd-run nor notify-send can be found, whatever this machine has.
  Notifications n = make(kNow);
  {
    test::EnvOverride path("PATH", dir_.path().c_str());
    n.set_desktop_delivery(true);
    n.schedule({"A day", "x", 86400, "", "", ""});
    n.schedule({"A week", "y", 7 * 86400, "", "", ""});
  }
  EXPECT_EQ(n.scheduled().size(), 2u);
  // Two notifications were scheduled, yet the missing timer is reported by the first one only.
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_NE(log_.lines()[0].find("notifications are recorded but not shown"), std::string::npos);
  EXPECT_EQ(make(kNow).scheduled().size(), 2u);
}

// The whole path to the desktop: a stand-in systemd-run on PATH records the argument vector it
// was started with, so what systemd would expand is seen as systemd would get it.
TEST_F(NotificationsStoreTest, TheDesktopTimerGetsTheTextsWithEveryDollarDoubled) {
  const auto bin = dir_.path() / "bin";
  const auto record = dir_.path() / "argv";
  std::filesystem::create_directories(bin);
  // A systemd user manager keeps its private socket at systemd/private under the runtime
  // directory; an empty file takes its place here.
  std::filesystem::create_directories(dir_.path() / "run" / "systemd");
  dir_.write("run/systemd/private", "");
  // Each argument is written with a NUL after it, the one byte an argument cannot contain, so
  // spaces and quotes need no care. Writing to .tmp and renaming means the loop below never reads
  // half a record.
  dir_.write("bin/systemd-run", "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + record.string() +
                                    ".tmp' && mv '" + record.string() + ".tmp' '" +
                                    record.string() + "'\n");
  std::filesystem::permissions(bin / "systemd-run", std::filesystem::perms::owner_all);
  testing::write_program(bin / "notify-send", "", 0);
  Notifications n = make(kNow);
  {
    // The fake programs come first and so win over installed ones; the system directories stay
    // because the script itself needs mv.
    test::EnvOverride path("PATH", (bin.string() + ":/usr/bin:/bin").c_str());
    test::EnvOverride runtime("XDG_RUNTIME_DIR", (dir_.path() / "run").c_str());
    n.set_desktop_delivery(true);
    n.schedule({"Hello $HOME", "costs ${PRICE} or $$", 90, "", "", ""});
  }
  std::string got;
  // The script runs in a process of its own, so its record may appear after schedule() has
  // returned. A missing file reads as empty, and 500 tries of 10 ms give it about five seconds.
  for (int i = 0; i < 500 && got.empty(); ++i) {
    std::ifstream in(record, std::ios::binary);
    got.assign(std::istreambuf_iterator<char>(in), {});
    if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::vector<std::string> argv;
  // Every argument ends in a NUL, so the last one is collected too, and an empty argument would
  // become an empty string.
  for (std::size_t at = 0, end; (end = got.find('\0', at)) != std::string::npos; at = end + 1)
    argv.push_back(got.substr(at, end - at));
  // Must stop the test here, since size() - 2 would wrap around on a shorter vector.
  ASSERT_GE(argv.size(), 2u) << got;
  EXPECT_EQ(argv[argv.size() - 2], "Hello $$HOME");
  EXPECT_EQ(argv.back(), "costs $${PRICE} or $$$$");
  // The script's "$@" leaves out the program name, so the record starts at the first option.
  EXPECT_EQ(argv.front(), "--user");
  EXPECT_TRUE(log_.lines().empty()) << log_.lines().front();
}

// The file is read as every other file from outside is: bounded in size and nesting, and a
// problem said in our words with where it is, never the JSON library's own text.
TEST_F(NotificationsStoreTest, AFileTooLargeTooDeepOrOfTheWrongShapeIsForgottenInPlainWords) {
  const std::string good_entry =
      R"({"id": 1, "title": "t", "text": "x", "delay": 1, "smallIcon": "", "largeIcon": "",
         "data": "", "dueUnixMs": 1900000000000})";
  // Each text breaks one rule only. The pad alone is kMaxFileBytes long, so the characters around
  // it pass the limit; the 300 brackets are all closed, so the depth is the only fault; good_entry
  // is valid, which leaves the missing nextId.
  struct Case {
    std::string what;
    std::string text;
    std::string said;
  } cases[] = {
      {"too large",
       "{\"pending\": [], \"nextId\": 1, \"pad\": \"" +
           std::string(Notifications::kMaxFileBytes, 'p') + "\"}",
       "larger than the limit of 1 MB"},
      {"too deep",
       "{\"pending\": [], \"nextId\": 1, \"x\": " + std::string(300, '[') + std::string(300, ']') +
           "}",
       "nest deeper than"},
      {"a title that is a number",
       R"({"nextId": 2, "pending": [{"id": 1, "title": 5, "text": "x", "delay": 1,
           "smallIcon": "", "largeIcon": "", "data": "", "dueUnixMs": 1900000000000}]})",
       "/pending/0/title: not a text"},
      {"no next id", "{\"pending\": [" + good_entry + "]}", "\"nextId\" is missing"},
      {"an id out of range", R"({"nextId": 1e30, "pending": []})", "/nextId: not a whole number"},
      {"a list that is not one", R"({"nextId": 1, "pending": {}})", "/pending: not a list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log grows from case to case, so each one is measured against the count before it.
    const std::size_t before = log_.lines().size();
    dir_.write("notifications.json", c.text);
    Notifications n = make(kNow);
    EXPECT_TRUE(n.scheduled().empty());
    ASSERT_EQ(log_.lines().size(), before + 1);
    const std::string& line = log_.lines().back();
    EXPECT_NE(line.find(c.said), std::string::npos) << line;
    // nlohmann::json puts "json.exception" into its own messages, so finding it would mean that
    // the library's text got through.
    EXPECT_EQ(line.find("json.exception"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace engine
