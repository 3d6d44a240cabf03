// The descriptor format of every feed, and the version rule that decides whether a download
// replaces the cache (through the self cross-promotion panel, the feeds' shared mechanism).
#include <gtest/gtest.h>

#include "engine/platform/LoadError.h"
#include "engine/platform/Log.h"
#include "engine/platform/Network.h"
#include "engine/platform/PlatformConfig.h"
#include "engine/render/ImageLimits.h"
#include "promo/descriptor/CrossPromoDescriptor.h"
#include "promo/descriptor/PromoLinks.h"
#include "promo/panels/PromoFeedLinks.h"
#include "tests/promo/PromoFixture.h"

namespace {

using promo::FeedNames;
using test::kOwnId;

// The counts default to 0 because a case that does not parse never reads them.
struct ParseCase {
  const char* name;
  std::string text;
  bool parses;
  int version = 0;
  int self_count = 0;  // entries kept by the feeds that drop the own app
  int more_count = 0;  // entries kept by the more-apps page
};

// The own app stands in the middle, so dropping it shows in the index of the entry behind it. The
// last entry lacks a picture address and carries an unknown key, and the iOS list must add nothing
// to the counts.
const std::string kTwoAndOwn = R"({"Version": 7, "AppsList-Android": [
    {"AppTitle": "A", "IconUrl": "http://127.0.0.1/a.png", "Id": "com.a"},
    {"AppTitle": "Me", "IconUrl": "http://127.0.0.1/me.png", "Id": "com.tarnwick.robotworkshop"},
    {"AppTitle": "B", "Id": "com.b", "Extra": 1}], "AppsList-iOS": [{"Id": "ios"}]})";

TEST(Descriptor, ParsesTheDocumentedKeysOfEveryFeed) {
  const std::vector<ParseCase> cases = {
      {"valid, own app present", kTwoAndOwn, true, 7, 2, 3},
      {"missing Version reads 0", R"({"AppsList-Android": [{"Id": "com.a"}]})", true, 0, 1, 1},
      {"missing list is empty", R"({"Version": 2})", true, 2, 0, 0},
      {"list of the wrong kind", R"({"Version": 2, "AppsList-Android": {"Id": "x"}})", false},
      {"entry of the wrong kind", R"({"Version": 2, "AppsList-Android": [3]})", false},
      {"not an object", R"([1, 2])", false},
      {"not JSON", R"({"Version": )", false},
  };
  const std::vector<const FeedNames*> feeds = {&promo::kSelfCrossPromoFeed, &promo::kMoreAppsFeed,
                                               &promo::kNativeAdsFeed, &promo::kGifFeed};
  for (const ParseCase& c : cases) {
    for (const FeedNames* feed : feeds) {
      SCOPED_TRACE(std::string(c.name) + " / " + feed->settings_file);
      engine::Log log;
      log.set_stderr(false);
      const auto d = promo::parse_descriptor(*feed, c.text, kOwnId, log);
      ASSERT_EQ(d.has_value(), c.parses);
      if (!c.parses) {
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0];
        EXPECT_EQ(line.rfind(feed->parse_error, 0), 0u) << line;
        // Only the self cross-promotion and more-apps feeds add the failure's message, after a
        // separator (it ran on into "errorline 1, column 13" before).
        EXPECT_EQ(line.size() > std::string(feed->parse_error).size(),
                  feed->parse_error_with_message)
            << line;
        if (feed->parse_error_with_message) {
          EXPECT_EQ(line.substr(0, std::string(feed->parse_error).size() + 2),
                    std::string(feed->parse_error) + ": ")
              << line;
        }
        continue;
      }
      EXPECT_TRUE(log.lines().empty());
      EXPECT_EQ(d->Version, c.version);
      const int kept = feed == &promo::kMoreAppsFeed ? c.more_count : c.self_count;
      EXPECT_EQ(d->AppsCount, kept);
      EXPECT_EQ(static_cast<int>(d->Items.size()), kept);
    }
  }
}

TEST(Descriptor, KeepsEntriesInDocumentOrderWithAbsentKeysAsNoValue) {
  engine::Log log;
  const auto d = promo::parse_descriptor(promo::kSelfCrossPromoFeed, kTwoAndOwn, kOwnId, log);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Items[0].Id, "com.a");
  EXPECT_EQ(d->Items[1].Id, "com.b");  // picture index 1: the own entry took no index
  EXPECT_FALSE(d->Items[1].IconUrl.has_value());
  // Compares the whole line, because this feed logs its error text with nothing added. at(0)
  // throws if no line was logged, which fails the test instead of reading past the end.
  const auto exact = [&](const char* feed_line) {
    engine::Log l;
    l.set_stderr(false);
    promo::parse_descriptor(promo::kNativeAdsFeed, "nope", kOwnId, l);
    return l.lines().at(0) == feed_line;
  };
  EXPECT_TRUE(exact("NativeAds: Json parse error"));
}

TEST(StoreLink, PercentEncodesThePackageId) {
  EXPECT_EQ(promo::store_link("com.a_b-c~1"),
            "https://play.google.com/store/apps/details?id=com.a_b-c~1");
  // Left as they are, & and = would start another query parameter and # would cut the address
  // short. Encoded, they stay part of the id.
  EXPECT_EQ(promo::store_link("x&id=evil#frag"),
            "https://play.google.com/store/apps/details?id=x%26id%3Devil%23frag");
  EXPECT_TRUE(promo::is_web_address("HTTPS://example.test/a.png"));
  for (const char* bad : {"file:///etc/passwd", "/etc/passwd", "ftp://x/y", "http://", ""})
    EXPECT_FALSE(promo::is_web_address(bad)) << bad;
}

// The version rule, through the self cross-promotion panel with a cache present.
class VersionRule : public test::PromoTest {
 protected:
  void open_panel() {
    promo::PromoFeedLinks::of(game()).self_cross_promo = server.url("/self.json");
    t.load("tests/fixtures/promo/self.scene.json");
    settle();
  }
};

TEST_F(VersionRule, SameVersionWithAnotherListOnlyLogs) {
  const std::string text = test::descriptor(server, 3, 3);
  write_cache(promo::kSelfCrossPromoFeed, text, 3);
  // The same version 3 but one entry instead of three, so a comparison of the contents would see a
  // change where the version rule sees none.
  server.serve("/self.json", test::descriptor(server, 3, 1));
  open_panel();
  EXPECT_EQ(count_lines("SelfCrossPromo: Downloaded version is not new."), 1);
  EXPECT_EQ(test::read_file(settings(promo::kSelfCrossPromoFeed)), text);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(server.hits("/pic" + std::to_string(i) + ".png"), 0);
  // Index 2 does not exist in the served list, so this picture would be gone if the download had
  // been applied.
  EXPECT_TRUE(std::filesystem::exists(cached(promo::kSelfCrossPromoFeed, 2)));
}

TEST_F(VersionRule, HigherVersionWithAShorterListReplacesTheCacheExactly) {
  // Three pictures are cached and the download lists one, so indexes 1 and 2 have to disappear and
  // not linger beside the new list.
  write_cache(promo::kSelfCrossPromoFeed, test::descriptor(server, 3, 3), 3);
  // Odd spacing on purpose: the settings file is the downloaded text, byte for byte.
  const std::string download =
      "{ \"Version\":4 ,\n\"AppsList-Android\":[{\"Id\":\"com.x\",\"IconUrl\":\"" +
      server.url("/pic0.png") + "\"}]}  ";
  server.serve("/self.json", download);
  open_panel();
  EXPECT_EQ(test::read_file(settings(promo::kSelfCrossPromoFeed)), download);
  EXPECT_TRUE(std::filesystem::exists(cached(promo::kSelfCrossPromoFeed, 0)));
  EXPECT_FALSE(std::filesystem::exists(cached(promo::kSelfCrossPromoFeed, 1)));
  EXPECT_FALSE(std::filesystem::exists(cached(promo::kSelfCrossPromoFeed, 2)));
  EXPECT_EQ(server.hits("/pic0.png"), 1);  // fetched again although it was cached
  EXPECT_FALSE(logged("SelfCrossPromo: Downloaded version is not new."));
  // The download is written under the ".part" name and then renamed, so none may remain after a
  // finished update.
  EXPECT_FALSE(std::filesystem::exists(settings(promo::kSelfCrossPromoFeed).string() + ".part"));
}

// A newer list whose second picture is refused: that entry has no picture rather than the one
// the previous app at its index had, and the descriptor arrives with the pictures that came.
// A picture that cannot be fetched: a new app in that place is left without one, never with
// the picture of the app it replaced; the same app with the same picture address keeps its own.
TEST_F(VersionRule, ARefusedPictureLeavesItsNewEntryWithoutThePreviousAppsPicture) {
  write_cache(promo::kSelfCrossPromoFeed, test::descriptor(server, 3, 3), 3);
  nlohmann::json next = nlohmann::json::parse(test::descriptor(server, 4, 3));
  next["AppsList-Android"][1] = {
      {"AppTitle", "New App"}, {"IconUrl", server.url("/new1.png")}, {"Id", "com.other.newapp"}};
  server.serve("/new1.png", test::FeedServer::Route{.status = 404});
  server.serve("/pic2.png", test::FeedServer::Route{.status = 404});
  server.serve("/self.json", next.dump());
  open_panel();
  EXPECT_EQ(test::read_file(settings(promo::kSelfCrossPromoFeed)), next.dump());
  EXPECT_TRUE(std::filesystem::exists(cached(promo::kSelfCrossPromoFeed, 0)));
  EXPECT_FALSE(std::filesystem::exists(cached(promo::kSelfCrossPromoFeed, 1)))
      << "a new app never shows the picture of the one it replaced";
  EXPECT_TRUE(std::filesystem::exists(cached(promo::kSelfCrossPromoFeed, 2)))
      << "the same app at the same address keeps its picture";
  EXPECT_TRUE(logged("SelfCrossPromo: Failded to load image"));
  EXPECT_EQ(server.hits("/pic0.png"), 1);  // fetched once, before the descriptor was written
}

TEST_F(VersionRule, ADamagedCacheIsReplacedByAnyDownload) {
  // Text that does not parse has no version to compare with, so even a download of version 1
  // replaces it.
  write_cache(promo::kSelfCrossPromoFeed, "{broken", 0);
  server.serve("/self.json", test::descriptor(server, 1, 2));
  open_panel();
  // Matches the logged text letter for letter, spelling included.
  EXPECT_TRUE(logged("SelfCrossPromo: desciptor is NULL"));
  // The damaged file hid nothing: the next start finds the download.
  EXPECT_EQ(test::read_file(settings(promo::kSelfCrossPromoFeed)), test::descriptor(server, 1, 2));
}

TEST_F(VersionRule, FirstRunWithoutNetworkWritesNothingAndTheNextRunLoadsTheFeed) {
  server.serve("/self.json", test::descriptor(server, 1, 2));
  game().network().configure(engine::NetworkKind::None, std::nullopt);
  open_panel();
  EXPECT_FALSE(std::filesystem::exists(settings(promo::kSelfCrossPromoFeed)));
  EXPECT_EQ(server.hits("/self.json"), 0);

  next_run();  // with the network of config/test.json
  open_panel();
  EXPECT_TRUE(logged("SelfCrossPromo: First time file load"));
  EXPECT_EQ(test::read_file(settings(promo::kSelfCrossPromoFeed)), test::descriptor(server, 1, 2));
  EXPECT_TRUE(std::filesystem::exists(cached(promo::kSelfCrossPromoFeed, 1)));
}

}  // namespace

namespace {

TEST(PictureCaps, HeadersGiveTheSizeBeforeAnyDecoding) {
  for (bool jpeg : {false, true}) {
    // 24 pixels and not the default 8, so the size has to come from this picture's own header.
    const std::string bytes = test::picture_bytes(jpeg, 24);
    // Points into bytes, which must stay alive and unchanged while p is in use.
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto size = engine::peek_image_size(p, bytes.size());
    ASSERT_TRUE(size) << jpeg;
    EXPECT_EQ(size->width, 24);
    EXPECT_EQ(size->height, 24);
    // A PNG's height ends at byte 24, so 20 bytes cut it off. The result must then be empty and
    // not a partly read size.
    EXPECT_FALSE(engine::peek_image_size(p, 20)) << jpeg;  // truncated header
  }
  const std::string text = "<svg/>";
  EXPECT_FALSE(engine::peek_image_size(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

TEST(PromoConfig, FeedAddressesAreWebAddressesOrEmpty) {
  promo::PromoFeedLinks c;
  engine::PlatformConfig::parse(
      R"({"selfCrossPromoLink": "https://feeds.example.test/self.json", "moreAppsLink": "",
          "nativeAdsLink": "http://127.0.0.1:8765/n.json", "gifAdsDropboxLink": "http://x/g.json"})",
      "c.json", c.config_keys());
  EXPECT_EQ(c.self_cross_promo, "https://feeds.example.test/self.json");
  EXPECT_EQ(c.more_apps, "");
  EXPECT_EQ(c.native_ads, "http://127.0.0.1:8765/n.json");
  EXPECT_EQ(c.gif_ads, "http://x/g.json");
  promo::PromoFeedLinks none;
  engine::PlatformConfig::parse("{}", "c.json", none.config_keys());
  EXPECT_TRUE(none.native_ads.empty());
  EXPECT_THROW(engine::PlatformConfig::parse(R"({"nativeAdsLink": ""})", "c.json"),
               engine::LoadError)
      << "the engine alone does not know the promotion keys";
  try {
    engine::PlatformConfig::parse(R"({"nativeAdsLink": "file:///etc/passwd"})", "c.json",
                                  none.config_keys());
    FAIL() << "a file address was accepted";
  } catch (const engine::LoadError& e) {
    EXPECT_EQ(std::string(e.what()),
              "c.json: /nativeAdsLink: expected an http:// or https:// address, or \"\" for none");
  }
}

TEST_F(VersionRule, AHalfWrittenFileLeftByAKillIsNeverTrusted) {
  // A kill between writing and renaming leaves only the ".part" file beside the target.
  std::filesystem::create_directories(data());
  // The text breaks off in mid-key and claims version 99, far above the served version 1. Had it
  // counted as the cache, the log would not report a first load.
  std::ofstream(settings(promo::kSelfCrossPromoFeed).string() + ".part")
      << "{\"Version\": 99, \"Apps";
  server.serve("/self.json", test::descriptor(server, 1, 1));
  open_panel();
  EXPECT_TRUE(logged("SelfCrossPromo: First time file load"));
  // The real settings file comes from the download alone, whatever the leftover beside it held.
  EXPECT_EQ(test::read_file(settings(promo::kSelfCrossPromoFeed)), test::descriptor(server, 1, 1));
}

}  // namespace
