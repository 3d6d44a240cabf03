/*
 * Turns JSON descriptions from scene data into textures and sprites. A sprite does not read its
 * picture itself: it reduces its description to the part that concerns the texture, asks the cache
 * for that, and cuts its rectangle from the result. Registration hands both decoders to the cache,
 * so loading a sprite goes from the cache through the sprite decoder and back into the cache for
 * the texture. A malformed number or list is reported as an AssetError that starts with the file's
 * name.
 */
#include "engine/render/AssetDecoders.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/render/ImageCodec.h"

namespace engine {

namespace {

std::string file_of(const nlohmann::json& description) {
  return asset_file_of(description, "an image");
}

float number(const nlohmann::json& description, const std::string& file, const char* key,
             float fallback) {
  if (!description.is_object() || !description.contains(key)) return fallback;
  const auto& v = description[key];
  if (!v.is_number()) throw AssetError(file + ": \"" + key + "\" must be a number");
  return v.get<float>();
}

// An empty result means the key is absent; a present list has exactly `count` elements or throws,
// so callers index it without checking its length.
std::vector<float> numbers(const nlohmann::json& description, const std::string& file,
                           const char* key, std::size_t count) {
  if (!description.is_object() || !description.contains(key)) return {};
  const auto& v = description[key];
  bool ok = v.is_array() && v.size() == count;
  for (std::size_t i = 0; ok && i < v.size(); ++i) ok = v[i].is_number();
  if (!ok)
    throw AssetError(file + ": \"" + key + "\" must be a list of " + std::to_string(count) +
                     " numbers");
  std::vector<float> out;
  for (const auto& e : v) out.push_back(e.get<float>());
  return out;
}

// The part of a description that decides the texture: its file and rasterisation size.
nlohmann::json texture_description(const nlohmann::json& description, const std::string& file) {
  const auto size = numbers(description, file, "size", 2);
  // Pivot, rect and ppu stay out, so sprites cut differently from one picture ask the cache for
  // the same texture.
  if (size.empty()) return file;
  return {{"file", file}, {"size", {size[0], size[1]}}};
}

}  // namespace

std::shared_ptr<Texture> decode_texture(const nlohmann::json& description, const std::string& root,
                                        std::shared_ptr<RasterCache> raster) {
  const std::string file = file_of(description);
  const auto size = numbers(description, file, "size", 2);
  int w = 0, h = 0;
  if (!size.empty()) {
    if (size[0] < 0 || size[1] < 0 || (size[0] == 0 && size[1] == 0))
      throw AssetError(file + ": \"size\" must be positive");
    // Checked while still float, since converting a value beyond int's range is undefined; 31.5
    // then rounds to 32.
    check_image_limit(size[0], size[1], file, "\"size\"");
    w = static_cast<int>(size[0] + 0.5f);
    h = static_cast<int>(size[1] + 0.5f);
  }
  const std::filesystem::path full = asset_full_path(root, file);
  auto t = load_image_file(full, file, w, h, raster.get());
  t->path = file;
  // A picture from a file can be made again, so it holds its pixels only while they are needed:
  // from the raster entry it was found in, as long as that still holds it, else as at load.
  t->set_source([entry = t->source(), full, file, w, h, raster] {
    if (entry)
      if (std::vector<uint8_t> rows = entry(); !rows.empty()) return rows;
    return reload_image_file(full, file, w, h, raster.get());
  });
  return t;
}

std::shared_ptr<Sprite> decode_sprite(const nlohmann::json& description, const std::string& root,
                                      AssetCache& cache) {
  const std::string file = file_of(description);
  const float ppu = number(description, file, "ppu", 100);
  if (ppu <= 0) throw AssetError(file + ": \"ppu\" must be positive");
  auto texture = std::dynamic_pointer_cast<Texture>(
      cache.load(Texture::kAssetKind, texture_description(description, file)));
  if (!texture) throw AssetError(file + ": not a texture");
  (void)root;

  Rect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  if (const auto r = numbers(description, file, "rect", 4); !r.empty()) {
    rect = {r[0], r[1], r[2], r[3]};
    // In a picture 64 pixels wide, x 32 with w 32 just fits, while x 40 with w 32 reaches 72 and
    // throws.
    if (rect.w <= 0 || rect.h <= 0 || rect.x < 0 || rect.y < 0 ||
        rect.x + rect.w > texture->width() || rect.y + rect.h > texture->height())
      throw AssetError(file + ": \"rect\" lies outside the " + std::to_string(texture->width()) +
                       "x" + std::to_string(texture->height()) + " picture");
  }
  Vec2 pivot{0.5f, 0.5f};
  if (const auto p = numbers(description, file, "pivot", 2); !p.empty()) pivot = {p[0], p[1]};
  auto sprite = Sprite::create(std::move(texture), rect, pivot, ppu);
  sprite->path = file;
  return sprite;
}

void register_render_decoders(AssetCache& cache, std::shared_ptr<RasterCache> raster) {
  cache.register_decoder(
      Texture::kAssetKind, [raster](const nlohmann::json& description, const std::string& root) {
        return std::static_pointer_cast<Asset>(decode_texture(description, root, raster));
      });
  // The sprite decoder keeps a plain pointer to the cache, so the cache must stay at this address
  // for as long as the decoder can run.
  AssetCache* c = &cache;
  cache.register_decoder(
      Sprite::kAssetKind, [c](const nlohmann::json& description, const std::string& root) {
        return std::static_pointer_cast<Asset>(decode_sprite(description, root, *c));
      });
}

}  // namespace engine
