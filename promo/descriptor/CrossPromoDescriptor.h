// The promotion descriptor: the publisher's list of apps to promote, as one feed downloaded it.
// One format and one parser serve the four feeds; a FeedNames record holds what differs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Log;
}

namespace promo {

inline constexpr const char* KEY_VERSION = "Version";
inline constexpr const char* KEY_APPLIST = "AppsList";
inline constexpr const char* KEY_ANDROID = "-Android";
inline constexpr const char* KEY_IOS = "-iOS";

// One list entry; an absent key has no value, which never equals the running app's id.
struct AppItem {
  std::optional<std::string> AppTitle;
  std::optional<std::string> IconUrl;
  std::optional<std::string> Id;
};

struct CrossPromoDescriptor {
  int32_t Version = 0;
  int32_t AppsCount = 0;
  // Kept entries in document order; an entry's position is its picture index.
  std::vector<AppItem> Items;
};
using MoreAppsDescriptor = CrossPromoDescriptor;

// What makes one feed differ from the others: its log prefix, cache file names, whether it
// drops the running app's own entry, and its parse error line.
struct FeedNames {
  const char* prefix;          // "SelfCrossPromo": log lines are prefix + ": ..."
  const char* settings_file;   // the last accepted descriptor
  const char* picture_prefix;  // picture n is picture_prefix + n + picture_ext
  const char* picture_ext;
  bool drops_own_app;
  const char* parse_error;  // logged as an error when a descriptor does not parse
  bool parse_error_with_message;
};

inline constexpr FeedNames kSelfCrossPromoFeed{"SelfCrossPromo",
                                               "Tarnwick_SelfCrossPromo.json",
                                               "SelfCrossPromo_",
                                               ".png",
                                               true,
                                               "SelfCrossPromo: Json parse error",
                                               true};
inline constexpr FeedNames kMoreAppsFeed{"MoreAppsPage",
                                         "Tarnwick_MoreApps.json",
                                         "MoreAppIcon_",
                                         ".png",
                                         false,
                                         "MoreAppsPage: Json parse error",
                                         true};
inline constexpr FeedNames kNativeAdsFeed{
    "NativeAds", "Tarnwick_NativeAds.json",     "NativeAds_", ".png",
    true,        "NativeAds: Json parse error", false};
inline constexpr FeedNames kGifFeed{"NativeAds", "Tarnwick_GifData.json",     "StaticAds_", ".jpg",
                                    true,        "Gif Ads: Json parse error", false};

// The list key of the platform the game runs on (an Android build).
std::string list_key();

// `parseResponse`/`parseItem` of every feed: the descriptor, or nullopt after logging the feed's
// parse error (text that is not JSON or not an object, a list key holding something else than a
// list, a value of the wrong kind).
std::optional<CrossPromoDescriptor> parse_descriptor(const FeedNames& feed, std::string_view json,
                                                     const std::string& own_package_id,
                                                     engine::Log& log);

}  // namespace promo
