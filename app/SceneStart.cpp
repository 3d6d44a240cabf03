// Scene handling of the app. The start scene is parsed before the data directory is opened (a
// broken file must leave nothing behind) and built from that same parse once it is open.
#include "app/SceneStart.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"

#include "engine/platform/LoadError.h"
#include "engine/scene/Check.h"
#include "engine/scene/Install.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneParser.h"

namespace app {

namespace {

// Connects a run to the engine's SceneManager. install_scene_module gives the engine the loaded
// build list, and it must run first because the later functions look the manager up through the
// game. The start scene takes two steps: parse_start_scene picks a file or a build entry and
// returns it parsed, and open_start_scene passes that result to the manager. open_scene skips the
// split and loads at once.
bool names_a_file(const std::string& text) {
  // The size test guards the subtraction, which would wrap for a shorter text. "a.json" is a file,
  // while a bare ".json" counts as a scene name.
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
  // Must precede at(0), whose result is dereferenced unchecked.
  if (build.empty()) throw std::runtime_error(build.source() + ": the build list has no scenes");
  return *build.at(0);
}

}  // namespace

void install_scene_module(engine::Game& game, const std::filesystem::path& asset_root) {
  engine::install_scene(game, engine::BuildList::load(asset_root / "build.json"));
}

StartScene parse_start_scene(engine::Game& game, const RunOptions& options) {
  auto& manager = engine::SceneManager::of(game);
  if (options.scene_file) {
    engine::ParsedScene parsed =
        engine::parse_scene(*options.scene_file, game.types(), game.assets());
    // Copied before the move below: braces initialise left to right, so parsed.name would already
    // be moved from by the time the second member is built.
    std::string name = parsed.name;
    // -1 marks a scene opened from a file, with no place in the build list.
    return {std::move(parsed), std::move(name), -1};
  }
  // Reached only without a scene file, so scene_file wins if both options are set.
  const engine::BuildScene& entry =
      options.scene ? build_entry(game, *options.scene) : first_entry(game);
  return {engine::parse_build_scene(entry, manager.asset_root(), game.types(), game.assets()),
          entry.name, entry.index};
}

void open_start_scene(engine::Game& game, const StartScene& scene) {
  engine::SceneManager::of(game).open_parsed_now(scene.parsed, scene.name, scene.build_index);
}

void open_start_scene(engine::Game& game, const RunOptions& options) {
  open_start_scene(game, parse_start_scene(game, options));
}

void open_scene(engine::Game& game, const std::string& name_or_file) {
  auto& manager = engine::SceneManager::of(game);
  if (names_a_file(name_or_file))
    manager.load_file_now(name_or_file);
  else
    manager.load_now(name_or_file);
}

SceneInfo current_scene(engine::Game& game) {
  const auto& manager = engine::SceneManager::of(game);
  return {manager.active_name(), manager.active_index()};
}

int check_build_scenes(engine::Game& game, std::ostream& err) {
  auto& manager = engine::SceneManager::of(game);
  return engine::check_build(manager.build(), game.types(), game.assets(), err);
}

std::string checked_summary(engine::Game& game) {
  auto& manager = engine::SceneManager::of(game);
  // Counts entries and checks nothing itself, so call it only after check_build_scenes returned 0.
  return "checked " + std::to_string(manager.build().scenes().size()) + " scenes of " +
         (std::filesystem::path(game.assets().root()) / "build.json").string() +
         " with every asset they name: no problems found";
}

}  // namespace app
