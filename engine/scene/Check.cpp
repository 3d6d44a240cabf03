#include "engine/scene/Check.h"

#include <ostream>

#include "engine/platform/LoadError.h"

namespace engine {

ParsedScene parse_build_scene(const BuildScene& entry, const std::filesystem::path& root,
                              const TypeRegistry& types, AssetCache& assets,
                              const ParseProgress& progress) {
  std::filesystem::path file;
  try {
    // A path that cannot be resolved raises AssetError; it is rethrown as LoadError so that
    // check_build() catches and prints it like a parse failure.
    file = asset_full_path(root.string(), entry.file);
  } catch (const AssetError& e) {
    throw LoadError((root / entry.file).string(), "", e.what());
  }
  ParsedScene scene = parse_scene(file, types, assets, progress);
  // A renamed file would make active_name() disagree with the build and with scenes that ask
  // for the scene by name.
  if (scene.name != entry.name)
    throw LoadError(
        scene.file, "/name",
        "the scene is named '" + scene.name + "' but the build list names it '" + entry.name + "'");
  return scene;
}

int check_build(const BuildList& build, const TypeRegistry& types, AssetCache& assets,
                std::ostream& err) {
  int status = 0;
  for (const BuildScene& entry : build.scenes()) {
    try {
      for (const LoadError& refused :
           parse_build_scene(entry, assets.root(), types, assets).refused) {
        err << refused.what() << '\n';
        status = 2;
      }
    } catch (const LoadError& e) {
      err << e.what() << '\n';
      return 2;
    }
  }
  return status;
}

}  // namespace engine
