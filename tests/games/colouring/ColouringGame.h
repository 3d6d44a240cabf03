// ColouringGame: the headless TestGame over the colouring fixtures (tests/fixtures/colouring),
// with the small readers the colouring and sharing tests share: sprites, tints, clicks, errors.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Game.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/LogLines.h"
#include "tests/support/TestGame.h"

namespace colouringtest {

inline std::string fixture(const std::string& name) {
  return (std::filesystem::path(RW_SOURCE_DIR) / "tests/fixtures/colouring" / name).string();
}

class ColouringGame : public test::TestGame {
 public:
  engine::SpriteRenderer& renderer(const std::string& path) {
    return *at(path).get_component<engine::SpriteRenderer>();
  }
  std::string sprite_of(const std::string& path) {
    const auto& s = renderer(path).sprite();
    return s ? s->path : std::string();
  }
  int clicks() {
    int n = 0;
    const nlohmann::ordered_json now = state();
    for (const auto& s : now["sounds"]) n += s["clip"] == "sounds/click.wav";
    return n;
  }

  test::ErrorLines errors{game().log()};
};

}  // namespace colouringtest
