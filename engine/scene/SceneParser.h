// Parsing a scene file: read it, check every key, component type, field value, reference and
// asset, and decode the assets. Parsing never touches the Game's world, handles or log, so the
// scene manager runs it on its loading thread; the result is built into objects by SceneBuilder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Asset.h"
#include "engine/scene/SceneData.h"

namespace engine {

class TypeRegistry;

// A root object is level 1; its children level 2, and so on. Real scenes use fewer than ten.
inline constexpr int kMaxSceneDepth = 64;

// Called with the share of the work done: 0.1 once the file is read, 0.5 once it is parsed,
// then up to 0.9 as the assets are decoded. Runs on the parsing thread.
using ParseProgress = std::function<void(float)>;

// Throws LoadError naming the file, the JSON pointer and the problem. The registry must not
// change while a parse runs; the asset cache is thread-safe.
ParsedScene parse_scene(const std::filesystem::path& file, const TypeRegistry& types,
                        AssetCache& assets, const ParseProgress& progress = {});
// The same for text already in memory; `file` is the name error lines give it.
ParsedScene parse_scene_text(const std::string& text, const std::string& file,
                             const TypeRegistry& types, AssetCache& assets,
                             const ParseProgress& progress = {});

}  // namespace engine
