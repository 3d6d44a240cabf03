/*
 * Connects animation to a game by registering a decoder for controllers, which loads their frames
 * back through the same asset cache, and the two component types.
 */
#include "engine/anim/Install.h"

#include <nlohmann/json.hpp>
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Game.h"
#include "engine/render/Sprite.h"

namespace engine {

void install_anim(Game& game) {
  AssetCache& cache = game.assets();
  // Frames go through the cache, so a sprite shared by several controllers decodes once.
  AnimatorController::SpriteLoader sprites = [&cache](const nlohmann::json& description) {
    auto sprite = std::dynamic_pointer_cast<Sprite>(cache.load(Sprite::kAssetKind, description));
    // A wrong asset type becomes an AssetError, which the controller's reader catches to add the
    // frame's position in the file.
    if (!sprite) throw AssetError("frame " + description.dump() + " is not a sprite");
    return sprite;
  };
  // The decoder's copy of sprites refers to the cache, so it must not run after the cache is gone.
  cache.register_decoder(AnimatorController::kAssetKind,
                         [sprites](const nlohmann::json& description, const std::string& root) {
                           return load_animator_controller(description, root, sprites);
                         });
  Animator::register_type(game.types());
  ParticleSystem::register_type(game.types());
}

}  // namespace engine
