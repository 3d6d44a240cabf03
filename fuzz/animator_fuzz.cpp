// Animation controller text through the loader of "animation" assets. Frames become blank
// sprites: decoding pictures is the scene target's part, this one is about the controller format.
#include "engine/anim/AnimatorController.h"
#include "engine/render/Sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const auto blank = [](const nlohmann::json&) {
    return engine::Sprite::create(nullptr, engine::Rect{0, 0, 1, 1}, engine::Vec2{0.5f, 0.5f}, 100);
  };
  try {
    engine::AnimatorController::parse_text(std::string(reinterpret_cast<const char*>(data), size),
                                           "fuzz.anim.json", blank);
  } catch (const engine::AssetError&) {
  }
  return 0;
}
