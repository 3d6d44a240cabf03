// What the promotion tests share: a headless game with promotions allowed, the feed server,
// descriptor documents and small pictures, and the cache files of a feed.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/RemoteConfig.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "promo/descriptor/FeedCache.h"
#include "promo/descriptor/PromoFetch.h"
#include "promo/panels/GifCrossPromotionHandler_Zel.h"
#include "promo/panels/MoreAppsHandler.h"
#include "promo/panels/NativeAdsHandler.h"
#include "promo/panels/PromoFeedLinks.h"
#include "promo/panels/SelfCrossPromotionHandler.h"
#include "tests/promo/FeedServer.h"
#include "tests/support/Files.h"
#include "tests/support/TestGame.h"

namespace test {

// Has to equal the id in the test configuration, or the feeds would keep this entry as another
// app's.
inline const std::string kOwnId = "com.tarnwick.robotworkshop";  // config/test.json

// The string holds binary data with zero bytes in it, so use its size and never treat it as C
// text.
inline std::string picture_bytes(bool jpeg = false, int size = 8) {
  engine::Texture t(size, size);
  t.fill({200, 40, 40, 255});
  const auto bytes = jpeg ? engine::encode_jpg(t) : engine::encode_png(t);
  return std::string(bytes.begin(), bytes.end());
}

// A descriptor of `version` listing apps "com.other.app<i>" with pictures "/pic<i>.png" on the
// server; `own_at` >= 0 puts the running app at that position.
inline std::string descriptor(const FeedServer& server, int version, int count, int own_at = -1) {
  // Made an array explicitly: a default json value is null, so a count of 0 would otherwise write
  // null instead of an empty list.
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < count; ++i) {
    // Only the id changes at own_at. With count 3 and own_at 1 the ids are com.other.app0, kOwnId
    // and com.other.app2, and the pictures still run from 0 to 2.
    const std::string id = i == own_at ? kOwnId : "com.other.app" + std::to_string(i);
    list.push_back({{"AppTitle", "App " + std::to_string(i)},
                    {"IconUrl", server.url("/pic" + std::to_string(i) + ".png")},
                    {"Id", id}});
  }
  // The json type sorts its keys, so equal arguments give equal text and tests can compare cache
  // files byte for byte.
  return nlohmann::json{{"Version", version}, {"AppsList-Android", list}}.dump();
}

class PromoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    set_up_game();
    for (int i = 0; i < 6; ++i)
      server.serve("/pic" + std::to_string(i) + ".png", picture_bytes(), "image/png");
  }
  // What every game of the fixture starts with: promotions allowed.
  virtual void set_up_game() { game().remote_config().set_values({{"showAds", true}}); }
  // The program's next start on the same data directory: the feeds check for updates again.
  void next_run() {
    t.restart();
    set_up_game();
  }
  engine::Game& game() { return t.game(); }
  std::filesystem::path data() { return t.data_dir(); }
  std::filesystem::path cached(const promo::FeedNames& feed, int index) {
    return promo::picture_path(data(), feed, index);
  }
  std::filesystem::path settings(const promo::FeedNames& feed) {
    return promo::settings_path(data(), feed);
  }
  void write_cache(const promo::FeedNames& feed, const std::string& text, int pictures) {
    std::filesystem::create_directories(data());
    std::ofstream(settings(feed), std::ios::binary) << text;
    for (int i = 0; i < pictures; ++i)
      std::ofstream(cached(feed, i), std::ios::binary) << picture_bytes();
  }
  bool logged(const std::string& line) { return t.log_contains(line); }
  int count_lines(const std::string& line) {
    int n = 0;
    for (auto& l : game().log().lines()) n += l == line;
    return n;
  }
  // Runs until no promotion request is in flight for a few frames in a row.
  void settle(int max_frames = 900) {
    int quiet = 0;
    step_until(
        t,
        [&] {
          quiet = promo::PromoFetcher::of(game()).in_flight() == 0 ? quiet + 1 : 0;
          return quiet > 20;
        },
        max_frames);
  }

  // Declared before t and so destroyed after it: the server is still up while the game shuts down.
  FeedServer server;
  TestGame t;
};

}  // namespace test
