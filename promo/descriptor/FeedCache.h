// The feeds' cache in the persistent data directory: settings file and picture paths, the
// pictures turned into sprites, and the path classes each feed is known by. One implementation,
// parameterised by the feed's FeedNames.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "promo/descriptor/CrossPromoDescriptor.h"

namespace engine {
class Game;
class Log;
class Sprite;
class Texture;
}  // namespace engine

namespace promo {

// Pictures come from outside: at most this many bytes are accepted and at most this many pixels
// on either side are decoded.
inline constexpr std::size_t kMaxPictureBytes = 4u << 20;
inline constexpr int kMaxPictureSide = 2048;
// Sprites made from feed pictures.
inline constexpr float kPicturePixelsPerUnit = 40;

std::string settings_path(const std::filesystem::path& dir, const FeedNames& feed);
std::string picture_path(const std::filesystem::path& dir, const FeedNames& feed, int index);
bool file_exists(const std::string& path);

// `LoadPNG`: none when the file is missing or is not a PNG or JPEG picture within the size cap
// (logged when `log` is given); otherwise its pixels.
std::shared_ptr<engine::Texture> load_picture(const std::string& file, engine::Log* log = nullptr);
// `SpriteFromTex2d`: a copy of the texture as a sprite, pivot at the centre, 40 pixels per unit.
std::shared_ptr<engine::Sprite> sprite_from_texture(const std::shared_ptr<engine::Texture>& tex);

// Reads a whole file; false when it cannot be read.
bool read_text_file(const std::string& path, std::string& out);
// Writes beside the file and renames, so a kill never leaves a half file a later start trusts.
bool write_text_file(const std::string& path, const std::string& text);

// The path class of the self cross-promotion, more-apps and native-ad feeds.
template <const FeedNames& Feed>
class FeedUtils {
 public:
  static constexpr const char* MORE_APPS_FILENAME = Feed.settings_file;

  static std::string GetSettingsFilePath(engine::Game& game);
  static bool ConfigFileExists(engine::Game& game) {
    return file_exists(GetSettingsFilePath(game));
  }
  static std::string GetImagePath(engine::Game& game, int index);
  static std::shared_ptr<engine::Texture> LoadPNG(const std::string& filePath,
                                                  engine::Log* log = nullptr) {
    return load_picture(filePath, log);
  }
  static std::shared_ptr<engine::Sprite> SpriteFromTex2d(
      const std::shared_ptr<engine::Texture>& texture) {
    return sprite_from_texture(texture);
  }
  // None when the picture file is missing or unusable.
  static std::shared_ptr<engine::Sprite> GetSprite(engine::Game& game, int index);
};

std::filesystem::path persistent_dir(engine::Game& game);
engine::Log& game_log(engine::Game& game);

template <const FeedNames& Feed>
std::string FeedUtils<Feed>::GetSettingsFilePath(engine::Game& game) {
  return settings_path(persistent_dir(game), Feed);
}
template <const FeedNames& Feed>
std::string FeedUtils<Feed>::GetImagePath(engine::Game& game, int index) {
  return picture_path(persistent_dir(game), Feed, index);
}
template <const FeedNames& Feed>
std::shared_ptr<engine::Sprite> FeedUtils<Feed>::GetSprite(engine::Game& game, int index) {
  auto texture = LoadPNG(GetImagePath(game, index), &game_log(game));
  return texture ? SpriteFromTex2d(texture) : nullptr;
}

}  // namespace promo

namespace Tarnwick::SelfCrossPromo {
class SelfCrossPromoUtils : public promo::FeedUtils<promo::kSelfCrossPromoFeed> {};
class NativeAdsUtils : public promo::FeedUtils<promo::kNativeAdsFeed> {};

// The picture panel's path class: its directory is handed to it.
class GifCrossPromotionUtils_Zel {
 public:
  static constexpr const char* MORE_APPS_FILENAME = promo::kGifFeed.settings_file;
  static std::string GetSettingsFilePath(const std::string& persistancePath);
  static bool ConfigFileExists(const std::string& persistancePath);
  static std::string GetImagePath(int index, const std::string& persistancePath);
  static std::string GetGifImagePath(int index, const std::string& persistancePath);
};
}  // namespace Tarnwick::SelfCrossPromo

namespace Tarnwick::MoreAppsPage {
class Utils : public promo::FeedUtils<promo::kMoreAppsFeed> {};
}  // namespace Tarnwick::MoreAppsPage
