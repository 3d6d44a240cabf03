// Scene file text through the parser the scene manager uses: any input ends in a LoadError or a
// parsed scene, never a crash, a hang or unbounded memory.
#include "engine/platform/LoadError.h"
#include "engine/scene/SceneParser.h"
#include "fuzz/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  engine::Game& game = fuzz::game();
  try {
    engine::parse_scene_text(fuzz::text_of(data, size), "fuzz.scene.json", game.types(),
                             game.assets());
  } catch (const engine::LoadError&) {
  }
  // Decoded assets would otherwise pile up over millions of inputs.
  game.assets().release_unused();
  return 0;
}
