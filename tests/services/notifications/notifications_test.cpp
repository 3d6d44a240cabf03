// The local notifications: scheduled once, at the first focus loss after installation, and only
// while the ad manager's low-end switch is on; each with its delay, the fixed icons and data.
#include <gtest/gtest.h>

#include <string>

#include "ads/config/AssignAdIds_Zel.h"
#include "app/GameSetup.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/SettingsStore.h"
#include "services/notifications/NotificationData.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestGame.h"

namespace {

// Sends a game with an ad manager in and out of focus and reads back what the notification service
// holds. Whether anything is scheduled depends on the manager's low-end switch and on the stored
// NotificationSent value. That value lives in the data directory, so two games opened on the same
// directory act as two runs of one installation.
constexpr const char* kScene = "tests/fixtures/services/notifications.scene.json";

class NotificationGame : public test::TestGame {
 public:
  // An empty data_dir keeps the directory the test game picks for itself; a given one lets a
  // second game continue from the first.
  NotificationGame(bool low_end, const std::filesystem::path& data_dir = {})
      : test::TestGame([&](app::RunOptions& o) {
          o.config = app::resolve_default_path("config/low-end.json");  // 2048 MB keeps the switch
          if (!data_dir.empty()) o.data_dir = data_dir;
        }) {
    engine::Object& o = game().world().create("AdManager");
    // The object is inactive while the component is added, so the switch already has its value
    // when activation starts the component. The scene is loaded after that and finds the manager
    // ready.
    o.set_active(false);
    o.add_component<AssignAdIds_Zel>().SetLowEndDevices = low_end;
    o.set_active(true);
    load(kScene);
    step();
  }
  const std::vector<engine::ScheduledNotification>& scheduled() {
    return game().notifications().scheduled();
  }
  // Gives 0 for a key that was never written as well, so a test that needs to tell the two apart
  // also asks has_key.
  int sent() { return game().settings().get_int("NotificationSent"); }
};

TEST(Notifications, LowEndSwitchOffSchedulesNothing) {
  NotificationGame g(false);
  // Two focus losses, so that neither the first nor a later one schedules anything while the
  // switch is off.
  g.focus(false);
  g.focus(true);
  g.focus(false);
  EXPECT_FALSE(g.game().notifications().initialized());
  EXPECT_TRUE(g.scheduled().empty());
  EXPECT_EQ(g.sent(), 0);
  EXPECT_FALSE(g.game().settings().has_key("NotificationSent"));
}

TEST(Notifications, FirstFocusLossSchedulesEveryEntryOnceWithItsDelay) {
  NotificationGame g(true);
  EXPECT_TRUE(g.game().notifications().initialized());
  g.focus(true);  // regaining focus does nothing
  EXPECT_TRUE(g.scheduled().empty());

  // Due times are on the game's wall clock (a headless game's runs from a fixed instant).
  const int64_t before = std::chrono::duration_cast<std::chrono::milliseconds>(
                             g.game().wall_clock().now().time_since_epoch())
                             .count();
  g.focus(false);
  ASSERT_EQ(g.scheduled().size(), 3u);
  EXPECT_EQ(g.sent(), 1);
  // The entries are expected in this order, not by due time: 86400 s is one day, 3661 s is 1 h + 1
  // min + 1 s, and the last is seven days.
  const struct {
    const char* title;
    const char* text;
    double delay;
  } expected[] = {{"A day", "Come back", 86400},
                  {"Soon", "In a while", 3661},
                  {"A week", "Seven days", 7 * 86400}};
  for (std::size_t i = 0; i < 3; ++i) {
    const engine::ScheduledNotification& n = g.scheduled()[i];
    EXPECT_EQ(n.request.title, expected[i].title);
    EXPECT_EQ(n.request.text, expected[i].text);
    EXPECT_DOUBLE_EQ(n.request.delay_seconds, expected[i].delay);
    EXPECT_EQ(n.request.small_icon, "icon_0");
    EXPECT_EQ(n.request.large_icon, "icon_1");
    EXPECT_EQ(n.request.data, "Opened from Minimized Notification");
    // The due time is in milliseconds, so the 3661 s entry lies 3661000 ms after `before`. The 5 s
    // of tolerance cover time that passes between the two readings.
    EXPECT_NEAR(static_cast<double>(n.due_unix_ms - before), expected[i].delay * 1000, 5000);
  }

  g.focus(true);
  g.focus(false);
  EXPECT_EQ(g.scheduled().size(), 3u) << "the second trip to the background schedules nothing";
}

TEST(Notifications, ScheduledOnceForTheInstallationNotOncePerRun) {
  test::TempDir dir("rw-notify");
  {
    // The inner block ends the first game before the second opens the same directory.
    NotificationGame first(true, dir.path() / "data");
    first.focus(false);
    ASSERT_EQ(first.scheduled().size(), 3u);
  }
  NotificationGame second(true, dir.path() / "data");
  // What the service still holds from the first run stays; this run adds nothing to it.
  const std::size_t pending = second.scheduled().size();
  second.focus(false);
  EXPECT_EQ(second.scheduled().size(), pending);
  EXPECT_EQ(second.sent(), 1);
}

TEST(TimeToFire, PartsAddUpAndANegativeTotalIsDueAtOnce) {
  // The parts are days, hours, minutes and seconds: {2, 3, 4, 5} gives 172800 + 10800 + 240 + 5 =
  // 183845. A total of -5 is raised to 0.
  const struct {
    TimeToFire t;
    double seconds;
  } cases[] = {{{1, 0, 0, 0}, 86400},
               {{0, 1, 1, 1}, 3661},
               {{2, 3, 4, 5}, 183845},
               {{0, 0, 0, -5}, 0},
               {{0, 0, 0, 0}, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.t.total_seconds(), c.seconds);
}

TEST(NotificationData, AMisspeltKeyIsALoadErrorNamingIt) {
  test::TestGame g;
  try {
    g.load("tests/fixtures/services/misspelt_notification.scene.json");
    // Reached only if the load raised no error; without it the test would pass when the misspelt
    // key was accepted.
    FAIL() << "loaded";
  } catch (const std::exception& e) {
    const std::string what = e.what();
    // The message must lead to the entry by its path in the scene and also name the unknown key.
    EXPECT_NE(what.find("/objects/0/components/0/Data"), std::string::npos) << what;
    EXPECT_NE(what.find("unknown key 'Description'"), std::string::npos) << what;
  }
}

}  // namespace
