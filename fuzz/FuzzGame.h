// The one Game the fuzz targets share: every module and type of a real run, the shipped asset
// folder, nothing written anywhere. Made on first use and kept for the whole fuzzing process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/GameSetup.h"

namespace fuzz {

inline engine::Game& game() {
  static const std::unique_ptr<engine::Game> made = [] {
    app::RunOptions options;
    options.headless = true;
    options.asset_root = RW_SOURCE_DIR "/assets";
    auto g = app::build_game(options, app::GameConfig{});
    g->log().set_stderr(false);
    return g;
  }();
  return *made;
}

inline std::string text_of(const uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
