/*
 * Reads a font file's bytes, refuses any that do not start with a known font signature, and wraps
 * the rest in a Font that carries its own process-wide number.
 */
#include "engine/ui/Font.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

// Atomic, so fonts made on different threads still get different ids; counting starts at 1.
std::atomic<uint64_t> next_font_id{1};

// The sfnt versions of TrueType, OpenType and font collections.
bool looks_like_font(const std::string& b) {
  // Rejecting short input first keeps the four-byte compares below inside the string.
  if (b.size() < 12) return false;
  static const uint8_t kTags[][4] = {
      {0x00, 0x01, 0x00, 0x00}, {'O', 'T', 'T', 'O'}, {'t', 'r', 'u', 'e'}, {'t', 't', 'c', 'f'}};
  for (const auto& tag : kTags)
    if (std::memcmp(b.data(), tag, 4) == 0) return true;
  return false;
}

}  // namespace

Font::Font(std::string bytes, std::string file)
    : bytes_(std::move(bytes)), id_(next_font_id.fetch_add(1)) {
  path = std::move(file);
}

std::shared_ptr<Font> Font::decode(const nlohmann::json& description, const std::string& root) {
  const std::string file = asset_file_of(description, "a font");
  std::string bytes = read_asset_file(asset_full_path(root, file), file, kMaxFileBytes);
  if (!looks_like_font(bytes)) throw AssetError(file + ": not a TrueType or OpenType font");
  return std::make_shared<Font>(std::move(bytes), file);
}

}  // namespace engine
