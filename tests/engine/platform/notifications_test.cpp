// Local notifications: the argument vector handed to the desktop's timer (no shell, so text is
// never a command), and pending notifications kept across a restart with their due times.
#include "engine/platform/Notifications.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "tests/engine/platform/TempDir.h"
#include "tests/support/EnvOverride.h"

namespace engine {
namespace {

using testing::TempDir;

constexpr int64_t kNow = 1'800'000'000'000;  // a fixed wall clock, in ms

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
  } cases[] = {
      {86'400'000, "Your robot misses you!", "Come back and build", "--on-active=86400s"},
      {200, "--help", "-u critical", "--on-active=1s"},  // never less than a second
      {-5000, "$(rm -rf ~)", "a; b | c && 'd' \"e\"", "--on-active=1s"},  // already due
      {1500, "", "", "--on-active=2s"},                                   // rounded up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const auto argv =
        Notifications::desktop_command(due_in(c.in_ms, c.title, c.text), kNow, "Robot Workshop");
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
                                               c.title,
                                               c.text};
    EXPECT_EQ(argv, expected);
  }
}

class NotificationsStoreTest : public ::testing::Test {
 protected:
  NotificationsStoreTest() { log_.set_stderr(false); }
  Notifications make(int64_t now) {
    Notifications n(log_);
    n.set_wall_clock([now] { return now; });
    n.open(dir_.path() / "notifications.json");
    return n;
  }

  Log log_;
  TempDir dir_;
};

TEST_F(NotificationsStoreTest, PendingOnesSurviveARestartUntilTheyAreDue) {
  {
    Notifications first = make(kNow);
    first.initialize();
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
    EXPECT_EQ(day.due_unix_ms, kNow + 86'400'000);
    EXPECT_EQ(day.request.title, "A day");
    EXPECT_EQ(day.request.small_icon, "icon_0");
    EXPECT_EQ(day.request.large_icon, "icon_1");
    EXPECT_EQ(day.request.data, "data 1");
    EXPECT_EQ(next.schedule({"Three days", "text 3", 3 * 86400, "", "", ""}), 3);  // ids go on
  }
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
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_NE(log_.lines()[0].find("notifications are recorded but not shown"), std::string::npos);
  EXPECT_EQ(make(kNow).scheduled().size(), 2u);
}

}  // namespace
}  // namespace engine
