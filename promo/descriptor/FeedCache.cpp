/*
 * Builds the cache paths of a feed and reads, writes and decodes what lies there. Paths come from
 * a directory plus a FeedNames record, so the feeds share these functions and differ by the record
 * passed in. A picture goes from path to file bytes to texture in load_picture, and from texture
 * to sprite in sprite_from_texture; each step gives null on failure, which the next caller tests.
 * Nothing is kept between calls.
 */
#include "promo/descriptor/FeedCache.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Game.h"
#include "engine/platform/DataDirs.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageLimits.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace promo {

// Defined here because the header's templates call it with engine::Game only forward declared.
std::filesystem::path persistent_dir(engine::Game& game) {
  return game.data_dirs().persistent;
}

engine::Log& game_log(engine::Game& game) {
  return game.log();
}

std::string settings_path(const std::filesystem::path& dir, const FeedNames& feed) {
  return (dir / feed.settings_file).string();
}

// Index 3 of kSelfCrossPromoFeed gives "SelfCrossPromo_3.png" inside `dir`.
std::string picture_path(const std::filesystem::path& dir, const FeedNames& feed, int index) {
  return (dir / (feed.picture_prefix + std::to_string(index) + feed.picture_ext)).string();
}

bool file_exists(const std::string& path) {
  // The error_code overload reports a failing lookup as false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool read_text_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  out = text.str();
  // Reading through rdbuf() leaves the state of `in` alone. An empty file sets the fail bit on
  // `text` only, so it gives an empty string and true.
  return static_cast<bool>(in) || in.eof();
}

bool write_text_file(const std::string& path, const std::string& text) {
  return engine::write_file(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::shared_ptr<engine::Texture> load_picture(const std::string& file, engine::Log* log) {
  if (!file_exists(file)) return nullptr;
  std::error_code ec;
  // The size is checked before the read, so an oversized file is never brought into memory.
  // Exactly 4194304 bytes still passes.
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxPictureBytes) {
    if (log)
      log->error(file + ": picture file larger than " + std::to_string(kMaxPictureBytes) +
                 " bytes, not shown");
    return nullptr;
  }
  std::string bytes;
  if (!read_text_file(file, bytes)) return nullptr;
  // A decoding failure arrives as an AssetError and becomes null here, so callers need no handler
  // for it.
  try {
    return engine::decode_image_within(std::vector<uint8_t>(bytes.begin(), bytes.end()),
                                       kMaxPictureSide, file);
  } catch (const engine::AssetError& e) {
    if (log) log->error(e.what());
    return nullptr;
  }
}

std::shared_ptr<engine::Sprite> sprite_from_texture(const std::shared_ptr<engine::Texture>& tex) {
  if (!tex) return nullptr;
  // The sprite gets its own texture. At 40 pixels per unit a picture 200 pixels wide spans 5
  // units.
  auto copy = std::make_shared<engine::Texture>(tex->width(), tex->height(), tex->data());
  const engine::Rect whole{0, 0, static_cast<float>(tex->width()),
                           static_cast<float>(tex->height())};
  return engine::Sprite::create(std::move(copy), whole, {0.5f, 0.5f}, kPicturePixelsPerUnit);
}

}  // namespace promo

namespace Tarnwick::SelfCrossPromo {

std::string GifCrossPromotionUtils_Zel::GetSettingsFilePath(const std::string& persistancePath) {
  return promo::settings_path(persistancePath, promo::kGifFeed);
}
bool GifCrossPromotionUtils_Zel::ConfigFileExists(const std::string& persistancePath) {
  return promo::file_exists(GetSettingsFilePath(persistancePath));
}
std::string GifCrossPromotionUtils_Zel::GetImagePath(int index,
                                                     const std::string& persistancePath) {
  return promo::picture_path(persistancePath, promo::kGifFeed, index);
}
std::string GifCrossPromotionUtils_Zel::GetGifImagePath(int index,
                                                        const std::string& persistancePath) {
  // This name is spelled out here because FeedNames has no video entry; index 2 gives
  // "NativeGifAds_2.mp4".
  return (std::filesystem::path(persistancePath) /
          ("NativeGifAds_" + std::to_string(index) + ".mp4"))
      .string();
}

}  // namespace Tarnwick::SelfCrossPromo
