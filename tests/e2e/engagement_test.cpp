// The engagement services over the shipped build, three launches on one fresh data directory:
// the first accepts the privacy popup (which starts the ad networks) and goes to the background
// once (which schedules the notifications); the second and third go to the background again
// and schedule nothing; the third start of the menu shows the rate-us popup, which the back key
// closes. Screens are written to <build>/e2e-screens for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/config/AssignAdIds_Zel.h"
#include "app/GameSetup.h"
#include "app/SceneStart.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/StateDump.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/LogLines.h"
#include "tests/support/Screens.h"
#include "tests/support/StateQuery.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestGame.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Stands in for the ad initialiser where the build has none yet: counts the ad start.
class AdStartStandIn : public engine::Component {
 public:
  void CallAdsNow() { ++calls; }
  int calls = 0;
};

struct Launch {
  ordered_json state;
  int ad_starts = 0;  // AdMob initialisations (or the stand-in's count where the build has none)
  bool rate_us_drawn = false;
};

class Engagement : public ::testing::Test {
 protected:
  Launch launch(const char* script, const char* shot, double seconds) {
    app::RunOptions options;
    options.headless = true;
    options.seed = 1;
    options.config = app::resolve_default_path("config/test.json");
    options.data_dir = dir_.path() / "data";
    auto game = app::make_game(options);
    game->log().set_stderr(false);
    const bool stand_in = !game->types().find("AdsInitilizer");
    if (stand_in)
      game->types()
          .add<AdStartStandIn>("AdsInitilizer")
          .op("CallAdsNow", &AdStartStandIn::CallAdsNow);
    app::open_start_scene(*game, options);
    // A device the low-end switch holds for (the start-up scene's own value is the ad
    // configuration's), before the notification script reads it when it starts.
    AssignAdIds_Zel* ads = AssignAdIds_Zel::instance;
    EXPECT_NE(ads, nullptr);
    if (ads) ads->SetLowEndDevices = true;
    AdStartStandIn* counter =
        stand_in && ads ? &ads->object().add_component<AdStartStandIn>() : nullptr;

    const app::Script steps = app::Script::load(fs::path(RW_SOURCE_DIR) / "tests/e2e" / script);
    app::ScriptPlayer player(*game, steps.steps);
    Launch out;
    bool shot_taken = false;
    while (game->clock().real_time() < seconds - 1e-9) {
      test::step_with_script(*game, player);
      // The rate-us popup, if it comes, is on the screen a second into the menu.
      if (shot && !shot_taken && game->clock().real_time() >= 3.4) {
        shot_taken = true;
        EXPECT_TRUE(test::write_screen(*game, shot));
        const ordered_json now = app::build_state(*game);
        const ordered_json* popup = test::object_at(now, "/Canvas/MenuPanels/RateUsPopup");
        out.rate_us_drawn = popup && (*popup)["activeInHierarchy"].get<bool>();
      }
    }
    out.state = app::build_state(*game);
    out.ad_starts = counter ? counter->calls : 0;
    if (!counter)
      for (const auto& record : out.state["ads"])
        if (record.value("call", "") == "initialize" && record.value("network", "") == "admob")
          ++out.ad_starts;
    return out;
  }

  test::TempDir dir_{"rw-engage"};
};

TEST_F(Engagement, ThreeLaunchesAcceptScheduleAndAskForARating) {
  const Launch first = launch("engagement_first_run.script.json", "engage_1_menu.png", 5);
  EXPECT_FALSE(first.rate_us_drawn);
  EXPECT_EQ(first.state["scene"]["name"], "Main_Menu");
  EXPECT_EQ(first.state["settings"]["PrivacyPolicy"]["int"], 1);
  EXPECT_EQ(first.state["settings"]["privacy"]["int"], 1);
  EXPECT_EQ(first.state["settings"]["NotificationSent"]["int"], 1);
  EXPECT_EQ(first.ad_starts, 1) << "the acceptance starts the ads, once";
  const auto& notes = first.state["notifications"];
  ASSERT_EQ(notes.size(), 3u) << notes.dump(2);
  const double days[] = {1, 3, 7};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(notes[i]["delay"].get<double>(), days[i] * 86400) << notes[i].dump();
    EXPECT_EQ(notes[i]["smallIcon"], "icon_0");
    EXPECT_EQ(notes[i]["data"], "Opened from Minimized Notification");
  }

  const Launch second = launch("engagement_later_run.script.json", "engage_2_menu.png", 5);
  EXPECT_FALSE(second.rate_us_drawn);
  EXPECT_EQ(second.ad_starts, 1) << "accepted before: the ads start at once";
  EXPECT_EQ(second.state["settings"]["ratePopupCount"]["int"], 3);

  const Launch third = launch("engagement_later_run.script.json", "engage_3_rate_us.png", 5);
  EXPECT_TRUE(third.rate_us_drawn) << "the third start of the menu asks for a rating";
  EXPECT_EQ(third.state["settings"]["ratePopupCount"]["int"], 4);
  const ordered_json* popup = test::object_at(third.state, "/Canvas/MenuPanels/RateUsPopup");
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE((*popup)["active"].get<bool>()) << "the back key closed it";
  const ordered_json* privacy = test::object_at(third.state, "/Canvas/PrivacyPopup");
  ASSERT_NE(privacy, nullptr);
  EXPECT_FALSE((*privacy)["active"].get<bool>());

  for (const Launch* l : {&second, &third})
    // Where the service keeps pending notifications across runs they are the first run's.
    EXPECT_LE(l->state["notifications"].size(), 3u);
  for (const Launch* l : {&first, &second, &third}) {
    for (const auto& line : l->state["log"]) {
      const std::string text = line;
      EXPECT_EQ(text.find("NamedObjectCall: no"), std::string::npos) << text;
    }
    for (const std::string& line : test::error_like_lines(l->state["log"])) ADD_FAILURE() << line;
  }
}

}  // namespace
