// Font: a TrueType file held in memory (asset kind "font"). Decoding only reads and checks the
// file, so it is safe on the loading thread; faces are opened per size on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"

namespace engine {

class Font : public Asset {
 public:
  static constexpr const char* kAssetKind = "font";
  static constexpr const char* kRegular = "fonts/DejaVuSans.ttf";
  static constexpr const char* kBold = "fonts/DejaVuSans-Bold.ttf";
  static constexpr std::uintmax_t kMaxFileBytes = 32u << 20;

  // The file's bytes as read, kept as they are: the faces read from them.
  Font(std::string bytes, std::string file);
  const std::string& bytes() const { return bytes_; }
  uint64_t id() const { return id_; }

  // A path string or {"file": path}. Throws AssetError naming the file when it is missing or is
  // not a TrueType or OpenType font.
  static std::shared_ptr<Font> decode(const nlohmann::json& description, const std::string& root);

 private:
  std::string bytes_;
  uint64_t id_;
};

}  // namespace engine
