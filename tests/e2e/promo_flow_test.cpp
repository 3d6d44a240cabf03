// The shipped publisher feed end to end: from "Our games" in the main menu's grown-ups' corner
// through the loading screen with its native card, the More Games page and the Featured_Apps page,
// served by a loopback copy of assets/promo/feed; then a second run on the same data directory with
// no server, which shows the cached apps. Screens go to <build>/e2e-screens/promo_*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "engine/core/Object.h"
#include "engine/platform/Links.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "tests/promo/PromoFixture.h"
#include "tests/support/ScreenBounds.h"
#include "tests/support/Screens.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The shipped feed with its picture addresses moved to the test server's port.
void serve_shipped_feed(test::FeedServer& server) {
  const fs::path feed = fs::path(RW_SOURCE_DIR) / "assets/promo/feed";
  const std::string base = server.url("/");
  for (const auto& e : fs::recursive_directory_iterator(feed)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = "/" + fs::relative(e.path(), feed).generic_string();
    std::string body = test::read_fixture(e.path());
    if (e.path().extension() == ".json") {
      body = std::regex_replace(body, std::regex("http://127\\.0\\.0\\.1:8765/"), base);
      server.serve(rel, body);
    } else {
      server.serve(rel, body, e.path().extension() == ".png" ? "image/png" : "image/jpeg");
    }
  }
}

class PromoFlow : public ::testing::Test {
 protected:
  // A game with promotions allowed and no feed state left by an earlier test; its feeds are
  // on `server`, or on a closed port without one, or, with `cache_only`, have no address at all
  // (the shipped configuration).
  std::unique_ptr<test::TestGame> start(test::FeedServer* server, bool cache_only = false) {
    auto t = std::make_unique<test::TestGame>(
        [&](app::RunOptions& o) { o.data_dir = data_.path() / "data"; });
    engine::Game& g = t->game();
    g.remote_config().set_values({{"showAds", true}});
    if (cache_only) return t;
    const std::string base = server ? server->url("/") : std::string("http://127.0.0.1:9/");
    promo::PromoFeedLinks::of(g) = {base + "self_cross_promo.json", base + "more_apps.json",
                                    base + "native_ads.json", base + "gif_ads.json"};
    return t;
  }
  void shot(test::TestGame& t, const std::string& name) {
    EXPECT_TRUE(test::write_screen(t.game(), "promo_" + name + ".png"));
  }
  std::string scene(test::TestGame& t) { return engine::SceneManager::of(t.game()).active_name(); }
  void run(test::TestGame& t, double seconds) {
    const double until = t.game().clock().real_time() + seconds;
    test::step_until(
        t, [&] { return t.game().clock().real_time() >= until; },
        static_cast<int>(seconds * 60) + 2);
  }
  std::vector<std::string> rows(test::TestGame& t) {
    std::vector<std::string> names;
    for (engine::Object* row : t.find("/Canvas/MoreApps/Viewport/Content")->children())
      if (!row->is_destroying())
        names.push_back(row->find_child("Name")->get_component<engine::Text>()->text());
    return names;
  }
  // The icon, name and button of each row that stick out of the row's white rectangle.
  std::string parts_outside_rows(test::TestGame& t) {
    std::string out;
    for (engine::Object* row : t.find("/Canvas/MoreApps/Viewport/Content")->children()) {
      if (row->is_destroying()) continue;
      const engine::Rect area = row->get_component<engine::RectTransform>()->screen_rect();
      for (const char* part : {"Icon", "Name", "Get"})
        if (test::sticks_out(
                row->find_child(part)->get_component<engine::RectTransform>()->screen_rect(), area))
          out += " " + row->find_child("Name")->get_component<engine::Text>()->text() + "/" + part;
    }
    return out;
  }
  // Main menu → Loading_MoreGames → More_Games → Featured_Apps, checking each screen.
  void play_through(test::TestGame& t, const std::string& run_name) {
    // Accepted on an earlier day: the privacy popup would otherwise cover the menu.
    t.game().settings().set_int("PrivacyPolicy", 1);
    t.load("Main_Menu");
    t.advance(0.5);
    t.tap("/Canvas/GrownUpsButton");  // the tests' configuration leaves the corner ungated
    t.advance(0.2);
    t.tap("/Canvas/GrownUpsPanel/Panel/OurGamesButton");
    run(t, 1.0);
    ASSERT_EQ(scene(t), "Loading_MoreGames");
    run(t, 3.0);
    EXPECT_FALSE(t.find("/Robot")->active_self());  // made room for the card
    engine::Object* card = t.find("/Canvas/NativeAd/Card");
    EXPECT_TRUE(card->active_self());
    EXPECT_TRUE(card->get_component<engine::Image>()->sprite());
    shot(t, run_name + "_loading");
    run(t, 4.0);
    t.tap("/Canvas/TapToContinue");
    run(t, 2.0);
    ASSERT_EQ(scene(t), "More_Games");
    run(t, 2.0);
    EXPECT_EQ(rows(t), (std::vector<std::string>{"Dino Dig", "Rocket Paint", "Puppy Pit Stop",
                                                 "Ocean Sub"}));
    EXPECT_EQ(parts_outside_rows(t), "");
    shot(t, run_name + "_more_games");
    t.tap("/Canvas/FeaturedButton");
    run(t, 3.0);
    ASSERT_EQ(scene(t), "Featured_Apps");
    EXPECT_TRUE(t.find("/Canvas/GifPanel/Poster")->active_self());
    EXPECT_TRUE(t.find("/Canvas/GifPanel/Poster")->get_component<engine::RawImage>()->texture());
    EXPECT_FALSE(t.find("/Canvas/SelfPromo")->active_self());  // one promotion at a time
    shot(t, run_name + "_featured");
    t.tap("/Canvas/GifPanel/Close");
    run(t, 1.0);
    EXPECT_FALSE(t.find("/Canvas/GifPanel")->active_self());
    EXPECT_TRUE(t.find("/Canvas/SelfPromo/Picture")->active_self());
    EXPECT_TRUE(t.find("/Canvas/SelfPromo/Picture")->get_component<engine::Image>()->sprite());
    shot(t, run_name + "_self");
    t.tap("/Canvas/SelfPromo/Picture/OkBtn");
    ASSERT_FALSE(t.game().links().opened().empty());
    EXPECT_EQ(t.game().links().opened().back().rfind(
                  "https://play.google.com/store/apps/details?id=com.tarnwick.", 0),
              0u);
  }

  test::TempDir data_{"rw-promo-flow"};
};

TEST_F(PromoFlow, TheShippedFeedFillsEveryPanelAndASecondRunShowsTheCache) {
  {
    test::FeedServer server;
    serve_shipped_feed(server);
    auto t = start(&server);
    play_through(*t, "first");
    EXPECT_GT(server.hits("/native_ads.json"), 0);
  }
  // The server is gone: every panel fills from the cache, nothing waits on the network.
  auto t = start(nullptr);
  play_through(*t, "second");
}

// The shipped configuration names no feed address: every page runs on its cache (here none, a
// first run), which is no fault, and the more-games slides the robot holds open the publisher's
// page like the button they sit on.
TEST_F(PromoFlow, CacheOnlyTheSlidesOpenTheDeveloperPageAndNothingLogsAnError) {
  auto game = start(nullptr, /*cache_only=*/true);
  test::TestGame& t = *game;
  std::vector<std::string> errors;
  const auto token = t.game().log().add_listener([&](engine::LogLevel level, const std::string& l) {
    if (level == engine::LogLevel::Error) errors.push_back(l);
  });
  const auto reached = [&](const char* name) {
    return t.seconds_until(15, [&] { return scene(t) == name; }) >= 0;
  };
  t.load("Startup");
  ASSERT_TRUE(reached("Main_Menu"));
  t.advance(1.5);
  t.tap("/Canvas/PrivacyPopup/Panel/AcceptButton");
  t.advance(1.0);
  t.tap("/Canvas/GrownUpsButton");
  t.advance(0.2);
  t.tap("/Canvas/GrownUpsPanel/Panel/OurGamesButton");
  ASSERT_TRUE(reached("Loading_MoreGames"));
  ASSERT_GE(t.seconds_until(15, [&] { return t.find("/Canvas/TapToContinue")->active_self(); }), 0);
  t.tap("/Canvas/TapToContinue");
  ASSERT_TRUE(reached("More_Games"));
  t.advance(1.0);
  EXPECT_TRUE(t.log_contains("MoreAppsPage: cache only (no descriptor address configured)"));
  t.tap("/Canvas/FeaturedButton");
  ASSERT_TRUE(reached("Featured_Apps"));
  t.advance(1.0);
  ASSERT_TRUE(t.find("/Canvas/GifPanel/MoreGames")->active_in_hierarchy());
  EXPECT_TRUE(t.log_contains("Gif Ads: cache only (no descriptor address configured)"));
  ASSERT_TRUE(t.game().links().opened().empty());
  t.tap("/Canvas/GifPanel/MoreGames/Slides");
  EXPECT_EQ(
      t.game().links().opened(),
      std::vector<std::string>{"https://play.google.com/store/apps/developer?id=Tarnwick+Games"});
  EXPECT_EQ(errors, std::vector<std::string>{});
  t.game().log().remove_listener(token);
}

}  // namespace
