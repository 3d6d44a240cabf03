// Scene handling of the app. The start scene is parsed once before the data directory is
// opened (a broken file must leave nothing behind) and again when it is opened; the asset cache
// makes the second parse cheap.
#include "app/SceneStart.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"

#include "engine/scene/Check.h"
#include "engine/scene/Install.h"
#include "engine/scene/LoadError.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneParser.h"

namespace app {

namespace {

bool names_a_file(const std::string& text) {
  return text.size() > 5 && text.compare(text.size() - 5, 5, ".json") == 0;
}


const engine::BuildScene& build_entry(engine::Game& game, const std::string& name) {
  const engine::BuildList& build = engine::SceneManager::of(game).build();
  const engine::BuildScene* entry = build.find(name);
  if (!entry)
    throw std::runtime_error(build.source() + ": no scene named \"" + name +
                             "\" in the build list");
  return *entry;
}

const engine::BuildScene& first_entry(engine::Game& game) {
  const engine::BuildList& build = engine::SceneManager::of(game).build();
  if (build.empty()) throw std::runtime_error(build.source() + ": the build list has no scenes");
  return *build.at(0);
}


}  // namespace

void install_scene_module(engine::Game& game, const std::filesystem::path& asset_root) {
  engine::install_scene(game, engine::BuildList::load(asset_root / "build.json"));
}

void check_start_scene(engine::Game& game, const RunOptions& options) {
  auto& manager = engine::SceneManager::of(game);
  if (options.scene_file) {
    engine::parse_scene(*options.scene_file, game.types(), game.assets());
    return;
  }
  const engine::BuildScene& entry =
      options.scene ? build_entry(game, *options.scene) : first_entry(game);
  engine::parse_build_scene(entry, manager.asset_root(), game.types(), game.assets());
}

void open_start_scene(engine::Game& game, const RunOptions& options) {
  auto& manager = engine::SceneManager::of(game);
  if (options.scene_file)
    manager.load_file_now(*options.scene_file);
  else if (options.scene)
    manager.load_now(*options.scene);
  else
    manager.load_now(first_entry(game).index);
}

void open_scene(engine::Game& game, const std::string& name_or_file) {
  auto& manager = engine::SceneManager::of(game);
  if (names_a_file(name_or_file))
    manager.load_file_now(name_or_file);
  else
    manager.load_now(name_or_file);
}

SceneInfo current_scene(engine::Game& game) {
  if (auto* manager = game.subsystem<engine::SceneManager>())
    return {manager->active_name(), manager->active_index()};
  return {};
}

int check_build_scenes(engine::Game& game, std::ostream& err) {
  auto& manager = engine::SceneManager::of(game);
  return engine::check_build(manager.build(), game.types(), game.assets(), err);
}

}  // namespace app
