// Loading the build's scenes by their build entry, and the `--check` pass that parses every
// scene of the build and reports the first problem.
#pragma once

#include <filesystem>
#include <iosfwd>

#include "engine/core/Asset.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneParser.h"

namespace engine {

class TypeRegistry;

// Parses the file of a build entry below `root`; the file's scene name must be the entry's.
ParsedScene parse_build_scene(const BuildScene& entry, const std::filesystem::path& root,
                              const TypeRegistry& types, AssetCache& assets,
                              const ParseProgress& progress = {});

// Parses every scene of the build (files below assets.root()); prints the first LoadError to
// `err` and returns 2, or returns 0 when every scene loads.
int check_build(const BuildList& build, const TypeRegistry& types, AssetCache& assets,
                std::ostream& err);

}  // namespace engine
