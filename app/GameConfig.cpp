/*
 * Reads the configuration file and parses it once, handing the platform parser the promotion
 * feeds' keys along with the file's name.
 */
#include "app/GameConfig.h"

#include "engine/platform/JsonReader.h"

namespace app {

GameConfig GameConfig::load(const std::filesystem::path& file) {
  return parse(engine::read_text_file(file), file);
}

GameConfig GameConfig::parse(const std::string& text, const std::filesystem::path& file) {
  GameConfig c;
  c.platform = engine::PlatformConfig::parse(text, file, c.promo_feeds.config_keys());
  return c;
}

}  // namespace app
