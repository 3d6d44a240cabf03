/*
 * Loads the ad profile before touching the game, so a profile that throws leaves neither the
 * component type registered nor the subsystem added.
 */
#include "engine/sdk/Install.h"

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/sdk/AdNetworks.h"
#include "engine/sdk/AdOverlay.h"

namespace engine {

void register_sdk_types(TypeRegistry& types) {
  // Lets repeated calls through without registering the type twice.
  if (!types.find("AdOverlay")) AdOverlay::register_type(types);
}

void install_sdk(Game& game, const std::optional<std::filesystem::path>& profile) {
  AdProfile p = profile ? AdProfile::load(*profile) : AdProfile{};
  register_sdk_types(game.types());
  game.add_subsystem<AdNetworks>(game, std::move(p));
}

}  // namespace engine
