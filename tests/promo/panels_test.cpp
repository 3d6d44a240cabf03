// The self cross-promotion panel, the more-apps page and the native-ad card on the headless
// clock, fed from a loopback server and a cache in the data directory.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Object.h"
#include "engine/platform/Links.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "promo/descriptor/PromoLinks.h"
#include "promo/panels/ItemLoader.h"
#include "promo/panels/ItemView.h"
#include "promo/panels/MoreAppsHandler.h"
#include "promo/panels/MoreAppsScrollController.h"
#include "tests/promo/PromoFixture.h"

namespace {

// Drives the promotion panels through real scene files: a test seeds the cache, the loopback
// server or both, loads a scene, lets it settle and then reads what the objects show. The feed
// addresses and remote settings are put in place before the load, because the panels start work
// with their scene. Request counts on the server tell cached content from downloaded content, and
// log lines tell which path ran. The helpers load a scene changed in memory and list the more-apps
// rows that are still alive.
class Panels : public test::PromoTest {
 protected:
  // A fixture scene with `mutate` applied to its first component of `type`.
  void load_with(const std::string& fixture, const std::string& type,
                 const std::function<void(nlohmann::json&)>& mutate) {
    nlohmann::json scene = nlohmann::json::parse(test::read_fixture(fixture));
    // The walk is a named std::function so that it can call itself for the children. It does not
    // stop at a match, so a second component of the same type would be changed too. An object
    // without "components" gets a null entry there, and looping over null visits nothing.
    std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& node) {
      for (auto& c : node["components"])
        if (c["type"] == type) mutate(c);
      if (node.contains("children"))
        for (auto& ch : node["children"]) walk(ch);
    };
    for (auto& o : scene["objects"]) walk(o);
    const auto file = data().parent_path() / "scene.json";
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before the load below reads it.
    std::ofstream(file) << scene.dump();
    t.load(file.string());
  }
  std::vector<std::string> row_names() {
    std::vector<std::string> names;
    engine::Object* content = t.find("/Canvas/MoreApps/Viewport/Content");
    // A destroyed row can still be among the children for a while, so rows being destroyed are
    // left out; otherwise replaced rows would be counted beside their successors.
    for (engine::Object* row : content->children())
      if (!row->is_destroying())
        names.push_back(row->find_child("Name")->get_component<engine::Text>()->text());
    return names;
  }
};

TEST_F(Panels, SelfPanelPicksAKeptAppAndBothButtonsOpenTheLastChoiceOncePerTap) {
  write_cache(promo::kSelfCrossPromoFeed, test::descriptor(server, 1, 4, /*own_at=*/1), 3);
  // The served descriptor equals the cached one, so the update check finds nothing newer and both
  // display passes choose from the same four apps.
  server.serve("/self.json", test::descriptor(server, 1, 4, 1));
  promo::PromoFeedLinks::of(game()).self_cross_promo = server.url("/self.json");
  t.load("tests/fixtures/promo/self.scene.json");
  settle();
  auto* panel = t.find("/Canvas/SelfPromo")->get_component<SelfCrossPromotionHandler>();
  EXPECT_EQ(server.hits("/self.json"), 1);  // one update check per process
  // Of the four entries 0 to 3, index 1 is the game's own app, which leaves these three to choose
  // from. The choice may be any of them, so the test checks membership and not one fixed id.
  const std::set<std::string> kept = {"com.other.app0", "com.other.app2", "com.other.app3"};
  EXPECT_TRUE(kept.count(panel->id)) << panel->id;
  // A second display pass (a second panel start would do the same) chooses again.
  panel->start_routine(panel->updateUI(false));
  settle();
  EXPECT_EQ(server.hits("/self.json"), 1);
  const std::string chosen = panel->id;
  EXPECT_TRUE(kept.count(chosen));
  EXPECT_TRUE(t.find("/Canvas/SelfPromo/Picture")->active_self());
  EXPECT_TRUE(t.find("/Canvas/SelfPromo/Picture")->get_component<engine::Image>()->sprite());
  t.tap("/Canvas/SelfPromo/Picture/PlayBtn");
  t.tap("/Canvas/SelfPromo/Picture/PlayBtn");
  t.tap("/Canvas/SelfPromo/Picture/OkBtn");
  // Three taps must open exactly three links. A listener left over from the first pass would add
  // more, and one still bound to the earlier choice could open another app.
  const std::vector<std::string> expected(3, promo::store_link(chosen));
  EXPECT_EQ(game().links().opened(), expected);
}

TEST_F(Panels, SelfPanelStaysHiddenUnlessAdsAreAllowed) {
  game().remote_config().set_values({{"showAds", false}});
  // The descriptor and both pictures are in the cache, so missing content cannot be the reason why
  // the picture stays hidden; only the showAds value is.
  write_cache(promo::kSelfCrossPromoFeed, test::descriptor(server, 1, 2), 2);
  t.load("tests/fixtures/promo/self.scene.json");
  settle();
  EXPECT_FALSE(t.find("/Canvas/SelfPromo/Picture")->active_self());
  EXPECT_EQ(game().log().lines().size(), 0u);
}

TEST_F(Panels, SplashModeFetchesMissingPicturesAndNeverTouchesThePanel) {
  write_cache(promo::kSelfCrossPromoFeed, test::descriptor(server, 1, 3), 1);
  // Version 2 waits on the server while version 1 is cached. A request for it would show up in the
  // hit count, which must stay at 0 in this mode.
  server.serve("/self.json", test::descriptor(server, 2, 3));
  promo::PromoFeedLinks::of(game()).self_cross_promo = server.url("/self.json");
  load_with("tests/fixtures/promo/self.scene.json", "SelfCrossPromotionHandler",
            [](nlohmann::json& c) { c["SplashLoadCrossPromotion"] = true; });
  settle();
  // Picture 0 came from the prepared cache, so finding 1 and 2 here proves that they were
  // downloaded.
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(std::filesystem::exists(cached(promo::kSelfCrossPromoFeed, i)));
  EXPECT_EQ(server.hits("/pic0.png"), 0);   // cached already
  EXPECT_EQ(server.hits("/self.json"), 0);  // only the display step checks for updates
  engine::Object* picture = t.find("/Canvas/SelfPromo/Picture");
  // Still active, without a sprite and without a listener: neither the hiding nor the filling of
  // the panel has run, and the scene's own state stands.
  EXPECT_TRUE(picture->active_self());
  EXPECT_FALSE(picture->get_component<engine::Image>()->sprite());
  EXPECT_EQ(t.find("/Canvas/SelfPromo/Picture/PlayBtn")
                ->get_component<engine::Button>()
                ->listener_count(),
            0u);
}

TEST_F(Panels, MoreAppsShowsStaticRowsWithoutTheOwnAppAndKeepsThemWithoutAFeed) {
  t.load("tests/fixtures/promo/more_apps.scene.json");
  settle();
  // ItemLoader is removed only after a short time, so more frames are run before its absence is
  // checked.
  t.step(10);
  EXPECT_EQ(row_names(), (std::vector<std::string>{"Dino Dig", "Rocket Paint"}));
  EXPECT_FALSE(t.find("/Canvas/MoreApps")->get_component<ItemLoader>());  // gone after 0.1 s
  EXPECT_TRUE(logged("MoreAppsPage: cache only (no descriptor address configured)"));
}

TEST_F(Panels, MoreAppsReplacesStaticRowsByFeedRowsAndNeverDuplicatesThem) {
  // Version 1 in the cache gives the first pass its rows at once, and version 2 on the server then
  // forces the second pass.
  write_cache(promo::kMoreAppsFeed, test::descriptor(server, 1, 4, /*own_at=*/1), 4);
  server.serve("/more.json", test::descriptor(server, 2, 4, 1));
  promo::PromoFeedLinks::of(game()).more_apps = server.url("/more.json");
  t.load("tests/fixtures/promo/more_apps.scene.json");
  settle();
  t.step(2);
  // The newer descriptor ran a second pass, which cleared the first pass's rows again.
  EXPECT_EQ(server.hits("/more.json"), 1);
  // Pictures were already cached with version 1, so this single request belongs to the pass for
  // version 2, which fetches anew.
  EXPECT_EQ(server.hits("/pic3.png"), 1);
  // Two passes over three kept apps would leave six rows, or eight with the two static ones, if
  // the clearing failed.
  EXPECT_EQ(row_names(), (std::vector<std::string>{"App 0", "App 2", "App 3"}));
  EXPECT_EQ(t.find("/Canvas/MoreApps")->get_component<MoreAppsScrollController>()->ItemCount(), 3);
}

TEST_F(Panels, MoreAppsSkipsAFailedPictureAndClearsAtTheNextReadyOne) {
  // With nothing cached, the first app's picture must come from the server, and taking it away
  // makes that one request fail while the descriptor still names the app.
  server.remove("/pic0.png");
  server.serve("/more.json", test::descriptor(server, 1, 3));
  promo::PromoFeedLinks::of(game()).more_apps = server.url("/more.json");
  t.load("tests/fixtures/promo/more_apps.scene.json");
  settle();
  t.step(2);
  EXPECT_TRUE(logged("MoreAppsPage: Failded to load image"));
  // The static rows are gone although the first app failed: the list was cleared when App 1 was
  // ready, not when the pass began.
  EXPECT_EQ(row_names(), (std::vector<std::string>{"App 1", "App 2"}));
}

TEST_F(Panels, MoreAppsDecodesARowsPictureOnlyOnceTheRowShowsInTheList) {
  // Enough rows to run past the visible part of the list, so that the last one starts out of view.
  constexpr int kApps = 30;
  write_cache(promo::kMoreAppsFeed, test::descriptor(server, 1, kApps), kApps);
  t.load("tests/fixtures/promo/more_apps.scene.json");
  settle();
  auto* render = game().subsystem<engine::RenderSystem>();
  const auto icons = [&] {
    // The icons are collected afresh on each call, so no pointer is held across frames in which
    // rows may change.
    std::vector<engine::Image*> out;
    for (engine::Object* row : t.find("/Canvas/MoreApps/Viewport/Content")->children())
      if (!row->is_destroying()) out.push_back(row->get_component<ItemView>()->icon.get());
    return out;
  };
  ASSERT_EQ(icons().size(), static_cast<std::size_t>(kApps));
  // Drawing is what triggers the decoding: after one frame the first row has its sprite, while the
  // last still holds only a pending one.
  render->draw_frame();
  EXPECT_TRUE(icons().front()->sprite());
  EXPECT_TRUE(icons().back()->sprite_pending());
  EXPECT_FALSE(icons().back()->sprite());

  auto* list = t.find("/Canvas/MoreApps")->get_component<engine::ScrollRect>();
  list->begin_drag({640, 600});
  // The drag goes far beyond the length of the list, so it ends at the last row whatever the
  // height of a row.
  list->drag_to({640, -100000});
  list->end_drag();
  render->draw_frame();
  EXPECT_FALSE(icons().back()->sprite_pending());
  EXPECT_TRUE(icons().back()->sprite());
}

TEST_F(Panels, NativeCardChangesEvery10RealSecondsWhileTheGameIsPaused) {
  write_cache(promo::kNativeAdsFeed, test::descriptor(server, 1, 3), 3);
  server.serve("/native.json", test::descriptor(server, 1, 3));
  promo::PromoFeedLinks::of(game()).native_ads = server.url("/native.json");
  t.load("tests/fixtures/promo/native.scene.json");
  // Game time stands still from here on, so a card timer that ran on scaled time would never
  // change the card.
  game().clock().set_time_scale(0);
  auto* image = t.find("/Canvas/NativeAd/Card")->get_component<engine::Image>();
  std::vector<double> changes;
  const engine::Sprite* last = nullptr;
  test::step_until(
      t,
      [&] {
        // A change is a new sprite pointer. Since `last` starts as null, the first card shown
        // counts as a change as well.
        if (image->sprite().get() != last) {
          last = image->sprite().get();
          changes.push_back(game().clock().real_time());
        }
        return game().clock().real_time() > 35;
      },
      60 * 36);
  // The first card and its changes about 10, 20 and 30 seconds later make four; the next would
  // fall after the 35 second end.
  ASSERT_EQ(changes.size(), 4u);
  for (std::size_t i = 1; i < changes.size(); ++i)
    EXPECT_NEAR(changes[i] - changes[i - 1], 10, 0.05);
  EXPECT_EQ(count_lines("NativeAds: Downloaded version is not new."), 1);
  EXPECT_EQ(server.hits("/pic0.png"), 0);  // a cached card fetches nothing
}

TEST_F(Panels, APictureServedAsJpegUnderItsPngNameStillDisplays) {
  server.serve("/pic0.png", test::picture_bytes(/*jpeg=*/true), "image/jpeg");
  server.serve("/native.json", test::descriptor(server, 1, 1));
  promo::PromoFeedLinks::of(game()).native_ads = server.url("/native.json");
  t.load("tests/fixtures/promo/native.scene.json");
  settle();
  EXPECT_TRUE(logged("NativeAds: First time file load"));
  const std::string stored = test::read_file(cached(promo::kNativeAdsFeed, 0));
  ASSERT_GE(stored.size(), 2u);
  // Plain char may be signed, in which case the byte 0xFF would read as -1 and never equal 255
  // without the cast.
  EXPECT_EQ(static_cast<unsigned char>(stored[0]), 0xFF);  // JPEG bytes, kept as received
  auto* image = t.find("/Canvas/NativeAd/Card")->get_component<engine::Image>();
  ASSERT_TRUE(image->sprite());
  EXPECT_EQ(image->sprite()->pixels_per_unit, 40);
  EXPECT_EQ(image->sprite()->texture->width(), 8);
  EXPECT_TRUE(t.find("/Canvas/NativeAd/Card")->active_self());
}

}  // namespace
