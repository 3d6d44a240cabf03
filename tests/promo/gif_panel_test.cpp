// The picture panel: its loader placement fills the class-wide lists and re-encodes pictures as
// JPEG; its display placement rotates every 30 s of real time and falls back to the logo and
// the more-games button when there is nothing to show.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Object.h"
#include "engine/platform/Links.h"
#include "engine/platform/Network.h"
#include "engine/ui/RawImage.h"
#include "promo/panels/MoreGamesForCrossPromo_Zel.h"
#include "promo/panels/ShowCrossPromotion_Zel.h"
#include "tests/promo/PromoFixture.h"

namespace {

using Gif = GifCrossPromotionHandler_Zel;

// Loads a scene holding a loader and a display of the same component and follows what the poster
// shows while frames are stepped. The two placements meet in static members, the link list and the
// image list, which the tests read directly once the scene has run. Descriptors, cache and feed
// address are prepared first, then the scene is loaded, then the display is watched on the
// real-time clock. A change of the poster's texture object counts as a pick, recorded with its
// time and the id shown at that moment.
class GifPanel : public test::PromoTest {
 protected:
  Gif* display() { return t.find("/Canvas/GifPanel")->get_component<Gif>(); }
  engine::Object* poster() { return t.find("/Canvas/GifPanel/Poster"); }
  engine::Object* more_games() { return t.find("/Canvas/GifPanel/MoreGames"); }
  engine::Object* logo() { return t.find("/Canvas/GifPanel/Logo"); }
  // The display's picks: the shown app's id each time the raw image gets a new texture.
  std::vector<std::pair<double, std::string>> watch(double seconds) {
    std::vector<std::pair<double, std::string>> picks;
    auto* raw = poster()->get_component<engine::RawImage>();
    const engine::Texture* last = nullptr;
    // The limit is an absolute reading of the real-time clock, not a length counted from the call.
    // The frame cap allows one spare second at 60 frames per second: watch(70) gives up after 60 *
    // 71 = 4260 frames.
    test::step_until(
        t,
        [&] {
          // Textures are told apart by address. An empty image is no pick, while the same app
          // shown again with a new texture object is one.
          if (raw->texture() && raw->texture().get() != last) {
            last = raw->texture().get();
            picks.emplace_back(game().clock().real_time(), display()->shown_id());
          }
          return game().clock().real_time() > seconds;
        },
        static_cast<int>(60 * (seconds + 1)));
    return picks;
  }
};

TEST_F(GifPanel, LoaderRefetchesEveryPictureAsJpegAndTheDisplayRotatesEvery30s) {
  write_cache(promo::kGifFeed, test::descriptor(server, 1, 3), 0);
  server.serve("/gif.json", test::descriptor(server, 1, 3));
  promo::PromoFeedLinks::of(game()).gif_ads = server.url("/gif.json");
  t.load("tests/fixtures/promo/gif.scene.json");
  game().clock().set_time_scale(0);
  const auto picks = watch(70);
  for (int i = 0; i < 3; ++i) {
    const std::string jpg = test::read_file(cached(promo::kGifFeed, i));
    ASSERT_GE(jpg.size(), 2u) << i;
    EXPECT_EQ(static_cast<unsigned char>(jpg[0]), 0xFF);  // served as PNG, stored as JPEG
  }
  ASSERT_TRUE(Gif::videoLinks.get());
  EXPECT_EQ(Gif::videoLinks.get()->size(), 3u);
  EXPECT_EQ(Gif::imagesList->size(), 3u);
  ASSERT_EQ(picks.size(), 3u);
  EXPECT_NEAR(picks[1].first - picks[0].first, 30, 0.1);
  EXPECT_NEAR(picks[2].first - picks[1].first, 30, 0.1);
  EXPECT_NE(picks[1].second, picks[0].second);
  EXPECT_NE(picks[2].second, picks[1].second);
  EXPECT_TRUE(poster()->active_self());
  EXPECT_FALSE(more_games()->active_self());
  t.tap("/Canvas/GifPanel/Poster");
  EXPECT_EQ(game().links().opened().back(),
            "https://play.google.com/store/apps/details?id=" + picks.back().second);
  next_run();
  EXPECT_FALSE(Gif::videoLinks.get()) << "the lists last one game";
  EXPECT_TRUE(Gif::imagesList->empty());
}

// A newer, shorter list: the pictures of the entries it dropped go, the others stay until their
// new download replaces them, so a picture whose download fails is still the cached one.
TEST_F(GifPanel, ANewerShorterListDeletesOnlyThePicturesOfTheVanishedEntries) {
  write_cache(promo::kGifFeed, test::descriptor(server, 1, 4), 4);
  server.serve("/gif.json", test::descriptor(server, 2, 2));
  server.serve("/pic0.png", test::FeedServer::Route{.status = 404});
  promo::PromoFeedLinks::of(game()).gif_ads = server.url("/gif.json");
  t.load("tests/fixtures/promo/gif.scene.json");
  watch(5);
  EXPECT_EQ(server.hits("/gif.json"), 1);
  EXPECT_TRUE(std::filesystem::exists(cached(promo::kGifFeed, 0))) << "kept: its download failed";
  EXPECT_TRUE(std::filesystem::exists(cached(promo::kGifFeed, 1)));
  EXPECT_FALSE(std::filesystem::exists(cached(promo::kGifFeed, 2))) << "stale";
  EXPECT_FALSE(std::filesystem::exists(cached(promo::kGifFeed, 3))) << "stale";
}

TEST_F(GifPanel, AOneAppListStaysOnThatApp) {
  server.serve("/gif.json", test::descriptor(server, 1, 1));
  promo::PromoFeedLinks::of(game()).gif_ads = server.url("/gif.json");
  t.load("tests/fixtures/promo/gif.scene.json");
  watch(65);
  EXPECT_EQ(display()->shown_id(), "com.other.app0");
  EXPECT_TRUE(poster()->active_self());
  EXPECT_TRUE(logged("NativeAds: First time file load"));
}

TEST_F(GifPanel, OfflineWithCachedPicturesShowsThem) {
  write_cache(promo::kGifFeed, test::descriptor(server, 1, 2), 2);
  // The network is taken away before the scene loads, so the pictures can come from the cache
  // alone.
  game().network().configure(engine::NetworkKind::None, std::nullopt);
  t.load("tests/fixtures/promo/gif.scene.json");
  watch(2);
  EXPECT_TRUE(poster()->active_self());
  EXPECT_TRUE(poster()->get_component<engine::RawImage>()->texture());
  EXPECT_EQ(server.hits("/gif.json"), 0);
}

TEST_F(GifPanel, WithoutPicturesTheLogoAndMoreGamesStay) {
  promo::PromoFeedLinks::of(game()).gif_ads = server.url("/missing.json");
  t.load("tests/fixtures/promo/gif.scene.json");
  watch(3);
  EXPECT_TRUE(logo()->active_self());
  EXPECT_TRUE(more_games()->active_self());
  EXPECT_FALSE(poster()->active_self());
  EXPECT_TRUE(logged("HTTP 404"));
  // The more-games slideshow changes its picture once a real second.
  auto* slides =
      t.find("/Canvas/GifPanel/MoreGames/Slides")->get_component<MoreGamesForCrossPromo_Zel>();
  const int before = slides->shown_index();
  t.advance(1.0);
  EXPECT_EQ(slides->shown_index(), (before + 1) % 3);
}

TEST_F(GifPanel, TheLoaderDropsTheSharedListWhenItIsDisabled) {
  server.serve("/gif.json", test::descriptor(server, 1, 2));
  promo::PromoFeedLinks::of(game()).gif_ads = server.url("/gif.json");
  t.load("tests/fixtures/promo/gif.scene.json");
  settle();
  ASSERT_TRUE(Gif::videoLinks.get());
  t.find("/Canvas/GifLoader")->set_active(false);
  EXPECT_FALSE(Gif::videoLinks.get());
}

}  // namespace
