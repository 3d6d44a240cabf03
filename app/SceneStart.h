// The app's side of the scene module: installing it with the build list, checking the scene a
// run starts in before anything is written, opening it, and --check. Builds without the scene
// module (while it is being written) get an empty world and say so.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "app/RunOptions.h"
#include "engine/scene/SceneData.h"

namespace engine {
class Game;
}

namespace app {

struct SceneInfo {
  std::string name;
  int build_index = -1;
};

// Reads <asset_root>/build.json and adds the SceneManager. Throws engine::LoadError.
void install_scene_module(engine::Game& game, const std::filesystem::path& asset_root);

// The start scene (--scene, --scene-file or build index 0), parsed and checked but not built.
struct StartScene {
  engine::ParsedScene parsed;
  std::string name;
  int build_index = -1;
};
// Throws engine::LoadError or std::runtime_error with one line naming the file and the problem.
StartScene parse_start_scene(engine::Game& game, const RunOptions& options);
// Builds it and makes it the open scene.
void open_start_scene(engine::Game& game, const StartScene& scene);
// Both at once; same errors.
void open_start_scene(engine::Game& game, const RunOptions& options);
// A scene of the build by name, or a scene file when the text ends in ".json". Opens at once.
void open_scene(engine::Game& game, const std::string& name_or_file);

SceneInfo current_scene(engine::Game& game);
// Parses every scene of the build list; prints the problem to `err`. Returns 0 or 2.
int check_build_scenes(engine::Game& game, std::ostream& err);
// What a passing check looked at: "checked 23 scenes of assets/build.json: no problems found".
std::string checked_summary(engine::Game& game);

}  // namespace app
