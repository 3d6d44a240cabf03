// The feeds' network access against a misbehaving server: every fault ends as a failed request
// with a reason, no frame waits for the network, and a panel keeps its cache and what it shows.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/platform/Http.h"
#include "engine/ui/Image.h"
#include "promo/descriptor/PromoFetch.h"
#include "tests/promo/PromoFixture.h"

namespace {

using Route = test::FeedServer::Route;

// One way for the server to misbehave. The name labels the SCOPED_TRACE, and error_part is matched
// as a substring, so an empty one would match any error text.
struct Fault {
  const char* name;
  Route route;
  const char* error_part;  // in the request's error text
};

std::vector<Fault> faults() {
  // The numbers are set against the limits in FetchFaults: a 1500 ms delay outlasts the 600 ms
  // total timeout, and 5000 bytes exceed the 4096 allowed. The redirect loop closes only when its
  // route is served at /feed.json, the path it points back to.
  return {
      {"error status", Route{.status = 503, .body = "busy"}, "HTTP 503"},
      {"not found", Route{.status = 404}, "HTTP 404"},
      {"timeout", Route{.body = "{}", .delay_ms = 1500}, "timed out"},
      {"slow drip", Route{.body = std::string(400, ' '), .drip_ms = 20}, "timed out"},
      {"oversize body", Route{.body = std::string(5000, ' ')}, "larger than"},
      {"redirect loop", Route{.status = 302, .location = "/feed.json"}, "redirect"},
  };
}

class FetchFaults : public test::PromoTest {
 protected:
  void set_up_game() override {
    PromoTest::set_up_game();
    // A copy is changed and handed back whole, so the other options, such as the redirect limit,
    // keep their values.
    engine::HttpOptions http = game().http().defaults();
    http.total_timeout_ms = 600;
    game().http().set_defaults(http);
    promo::PromoFetcher::of(game()).limits().max_text_bytes = 4096;
  }
};

// One HTTP policy: a promotion fetch follows as many redirects as every other request (3), not
// a number of its own.
TEST_F(FetchFaults, APromotionFetchFollowsTheRedirectsEveryRequestDoes) {
  server.serve("/feed.json", "{}");
  // Builds a chain in which the number in the path is the number of redirects: /r3 goes to /r2,
  // /r1 and then /feed.json, three in all.
  for (int hop = 1; hop <= 4; ++hop)
    server.serve(
        "/r" + std::to_string(hop),
        Route{.status = 302, .location = hop == 1 ? "/feed.json" : "/r" + std::to_string(hop - 1)});
  // The 3 and 4 below are the last count allowed and the first refused only while the default is
  // 3.
  ASSERT_EQ(game().http().defaults().max_redirects, 3);
  for (int hops : {3, 4}) {
    SCOPED_TRACE(hops);
    auto op = promo::fetch_text(game(), server.url("/r" + std::to_string(hops)));
    ASSERT_TRUE(test::step_until(t, [&] { return op->is_done(); }));
    EXPECT_EQ(op->result().ok, hops <= 3) << op->result().error;
    if (hops > 3) {
      EXPECT_NE(op->result().error.find("more than 3 redirects"), std::string::npos);
    }
  }
}

TEST_F(FetchFaults, EveryFaultFailsWithAReasonAndNoFrameWaits) {
  for (const Fault& f : faults()) {
    SCOPED_TRACE(f.name);
    server.serve("/feed.json", f.route);
    auto op = promo::fetch_text(game(), server.url("/feed.json"));
    double slowest = 0;
    // The predicate takes a step of its own so that exactly that step is timed. The maximum is
    // kept because one blocked frame among many quick ones would vanish in an average.
    ASSERT_TRUE(test::step_until(t, [&] {
      const auto start = std::chrono::steady_clock::now();
      t.step();
      slowest = std::max(
          slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      return op->is_done();
    }));
    EXPECT_FALSE(op->result().ok);
    EXPECT_TRUE(op->failed());
    EXPECT_NE(op->result().error.find(f.error_part), std::string::npos) << op->result().error;
    // In seconds. A frame that sat out the 600 ms timeout would measure about 0.6 and fail here.
    EXPECT_LT(slowest, 0.1);
  }
}

TEST_F(FetchFaults, OnlyWebAddressesAreRequested) {
  for (const char* url : {"", "file:///etc/hostname", "ftp://127.0.0.1/x"}) {
    auto op = promo::fetch_text(game(), url);
    ASSERT_TRUE(test::step_until(t, [&] { return op->is_done(); }));
    EXPECT_FALSE(op->result().ok) << url;
  }
  // The counterpart to the refusals: the same call with an http address succeeds, so the failures
  // above come from the addresses and not from the setup.
  server.serve("/ok.json", "{\"Version\": 1}");
  auto op = promo::fetch_text(game(), server.url("/ok.json"));
  ASSERT_TRUE(test::step_until(t, [&] { return op->is_done(); }));
  EXPECT_TRUE(op->result().ok);
  EXPECT_EQ(op->result().status, 200);
  EXPECT_EQ(op->result().body, "{\"Version\": 1}");
}

TEST_F(FetchFaults, APanelKeepsItsCacheAndItsPictureThroughEveryFault) {
  std::vector<Fault> all = faults();
  // This body arrives but breaks off inside the list, so it fails in parsing rather than in
  // fetching. Its version 9 is above the cached 1, so the version rule is not what protects the
  // cache. The error part is empty because this test does not read it.
  all.push_back({"invalid JSON", Route{.body = "{\"Version\": 9, \"AppsList-Android\": ["}, ""});
  for (const Fault& f : all) {
    SCOPED_TRACE(f.name);
    next_run();
    // Inside this loop the string hides the fixture's cached() method.
    const std::string cached = test::descriptor(server, 1, 2);
    write_cache(promo::kSelfCrossPromoFeed, cached, 2);
    server.serve("/feed.json", f.route);
    promo::PromoFeedLinks::of(game()).self_cross_promo = server.url("/feed.json");
    t.load("tests/fixtures/promo/self.scene.json");
    settle();
    EXPECT_EQ(test::read_file(settings(promo::kSelfCrossPromoFeed)), cached);
    engine::Object* picture = t.find("/Canvas/SelfPromo/Picture");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->active_self());
    EXPECT_TRUE(picture->get_component<engine::Image>()->sprite());
  }
  // Invalid JSON was added last, so the current game is the one that met it.
  EXPECT_TRUE(logged("SelfCrossPromo: Error parsing downloaded descriptor file"));
}

TEST_F(FetchFaults, RefusesPictureAddressesThatAreNotWebAddressesAndOversizePictures) {
  const std::string doc = R"({"Version": 1, "AppsList-Android": [
      {"Id": "com.a", "IconUrl": "file:///etc/hostname"},
      {"Id": "com.b", "IconUrl": ")" +
                          server.url("/huge.png") + R"("},
      {"Id": "com.c", "IconUrl": ")" +
                          server.url("/pic2.png") + R"("}]})";
  // 2100 pixels a side is just over the limit of 2048.
  server.serve("/huge.png", test::picture_bytes(false, 2100), "image/png");
  server.serve("/feed.json", doc);
  promo::PromoFeedLinks::of(game()).self_cross_promo = server.url("/feed.json");
  t.load("tests/fixtures/promo/self.scene.json");
  settle();
  EXPECT_TRUE(
      logged("SelfCrossPromo: Refused picture address (not http or https): file:///etc/hostname"));
  EXPECT_TRUE(logged("larger than 2048 pixels a side"));
  // One for the file address and one for the oversize picture: a refused address counts as a
  // failed load too.
  EXPECT_EQ(count_lines("SelfCrossPromo: Failded to load image"), 2);
  // Pictures are stored by the entry's place in the list, so the third stays at index 2 although
  // the first two have none.
  EXPECT_FALSE(std::filesystem::exists(cached(promo::kSelfCrossPromoFeed, 0)));
  EXPECT_FALSE(std::filesystem::exists(cached(promo::kSelfCrossPromoFeed, 1)));
  EXPECT_TRUE(std::filesystem::exists(cached(promo::kSelfCrossPromoFeed, 2)));  // the pass went on
}

// One feed without an address: the scene that shows it, the information line it logs and exactly
// how many times.
struct CacheOnlyCase {
  const char* name;
  const char* scene;
  const promo::FeedNames* feed;
  const char* line;
  int times;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CacheOnlyCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const CacheOnlyCase& c, std::ostream* os) {
  *os << c.name;
}

class CacheOnly : public test::PromoTest, public ::testing::WithParamInterface<CacheOnlyCase> {};

// No address is the shipped configuration, not a fault: the feed says so as information, asks
// nothing of the network and writes no cache.
TEST_P(CacheOnly, WithoutAnAddressAFeedSaysSoAndLogsNoFault) {
  std::vector<std::string> faults;
  // Added before the scene loads, so lines logged during loading are caught too. Any level other
  // than Info counts as a fault.
  game().log().add_listener([&](engine::LogLevel level, const std::string& line) {
    if (level != engine::LogLevel::Info) faults.push_back(line);
  });
  t.load(GetParam().scene);
  settle();
  // Runs on after settling, so that a late or repeated line still enters the exact count below.
  t.advance(2.0);
  EXPECT_EQ(count_lines(GetParam().line), GetParam().times);
  // Comparing with an empty list, rather than asking whether it is empty, prints the offending
  // lines on failure.
  EXPECT_EQ(faults, std::vector<std::string>{});
  EXPECT_FALSE(std::filesystem::exists(settings(*GetParam().feed)));
}

// The lambda at the end turns each case's name into part of the test's name, so the names must be
// unique and free of spaces, unlike those in faults().
INSTANTIATE_TEST_SUITE_P(
    Feeds, CacheOnly,
    ::testing::Values(
        CacheOnlyCase{"Self", "tests/fixtures/promo/self.scene.json", &promo::kSelfCrossPromoFeed,
                      "SelfCrossPromo: cache only (no descriptor address configured)", 1},
        CacheOnlyCase{"Native", "tests/fixtures/promo/native.scene.json", &promo::kNativeAdsFeed,
                      "NativeAds: cache only (no descriptor address configured)", 1},
        CacheOnlyCase{"MoreApps", "tests/fixtures/promo/more_apps.scene.json",
                      &promo::kMoreAppsFeed,
                      "MoreAppsPage: cache only (no descriptor address configured)", 1},
        // The loader's check, then the display placement's one retry when the loader found
        // nothing.
        CacheOnlyCase{"Gif", "tests/fixtures/promo/gif.scene.json", &promo::kGifFeed,
                      "Gif Ads: cache only (no descriptor address configured)", 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
