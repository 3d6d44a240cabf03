// Installs the ad SDK stand-ins: the AdOverlay component type and the AdNetworks subsystem with
// the ad-network profile that the platform configuration names (every load fills at once when
// it names none). Install render, UI and audio first.
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

class Game;
class TypeRegistry;

// Throws LoadError naming the profile file and the problem.
void install_sdk(Game& game, const std::optional<std::filesystem::path>& profile);
void register_sdk_types(TypeRegistry& types);

}  // namespace engine
