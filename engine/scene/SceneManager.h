// The scene manager: opens scenes of the build by name or build index, or a scene file outside
// the build, replacing every object that does not survive scene loads. Loads requested during
// a frame are applied at its end; asynchronous loads parse on a loading thread and activate
// when allowed. Every replacement releases the cached assets nothing holds any more; the
// engine's asset release requests do the same on demand.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/SceneLoadOperation.h"
#include "engine/time/AsyncOperation.h"

namespace engine {

class Game;

class SceneManager : public Subsystem {
 public:
  static constexpr ServiceInfo kService{"engine::SceneManager",
                                        "engine::install_scene(game, build)"};

  // `asset_root` is where the build's files live (the build list's "file" entries are below it).
  SceneManager(Game& game, BuildList build, std::filesystem::path asset_root);
  ~SceneManager() override;
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Throws std::logic_error when the game has no scene manager.
  static SceneManager& of(Game& game);

  // Single-scene loads, applied at the end of this frame (after deferred destroys). The file
  // is parsed now: a target outside the build or a broken file logs an error line, returns
  // false and leaves everything as it is. A later request in the same frame replaces this one.
  bool load(std::string_view name);
  bool load(int build_index);
  // A scene file outside the build list (build index -1), named by its own "name".
  bool load_file(const std::filesystem::path& file);

  // The same, applied at once (start-up, tests; not from inside a frame's callbacks). Throws
  // LoadError for a broken file and std::runtime_error for a target outside the build.
  void load_now(std::string_view name);
  void load_now(int build_index);
  void load_file_now(const std::filesystem::path& file);
  // A scene parsed beforehand, opened at once as `name` with build index `index` (-1 outside
  // the build): the app parses its start scene before it opens the data directory.
  void open_parsed_now(const ParsedScene& scene, const std::string& name, int index);

  // Asynchronous loads. An unknown target returns an operation that is already done and
  // failed, and logs an error line.
  std::shared_ptr<SceneLoadOperation> load_async(std::string_view name);
  std::shared_ptr<SceneLoadOperation> load_async(int build_index);

  // With one scene open at a time, unloading only makes sense for a scene that is not open:
  // such a request (including one for a scene whose load is held) completes at once and does
  // nothing. Unloading the open scene fails (load another scene instead); so does an unknown
  // target. Failures are logged.
  std::shared_ptr<AsyncOperation> unload_async(std::string_view name);
  std::shared_ptr<AsyncOperation> unload_async(int build_index);

  // Releases every cached asset that nothing references, at the end of this frame and after
  // any scene change of this frame; routines awaiting it resume in the next frame.
  std::shared_ptr<AsyncOperation> unload_unused_assets();
  // A full collection step: releases unreferenced assets now.
  void collect_garbage();

  // The open scene; "" and -1 before the first load. A scene file outside the build has -1.
  const std::string& active_name() const { return active_name_; }
  int active_index() const { return active_index_; }
  const BuildList& build() const { return build_; }
  const std::filesystem::path& asset_root() const { return asset_root_; }

  void end_of_frame() override;
  void write_state(nlohmann::json& root) const override;

 private:
  struct Target {
    std::string name;
    int index = -1;
    const BuildScene* entry = nullptr;  // null for a file outside the build
    std::filesystem::path file;
  };
  struct AsyncLoad;
  struct Change {
    std::string name;
    int index = -1;
    std::optional<ParsedScene> parsed;  // a direct load, parsed when requested
    std::shared_ptr<AsyncLoad> async;
  };
  class PendingOperation;

  std::optional<Target> target_by_name(std::string_view name, bool log_error);
  std::optional<Target> target_by_index(int index, bool log_error);
  Target target_of_file(const std::filesystem::path& file) const;
  ParsedScene parse(const Target& t) const;
  bool request(const std::optional<Target>& t);
  std::shared_ptr<SceneLoadOperation> request_async(const std::optional<Target>& t,
                                                    std::string name, int index);
  std::shared_ptr<AsyncOperation> request_unload(const std::optional<Target>& t,
                                                 const std::string& asked);
  // Builds the scene, then replaces the open one with it. Throws LoadError before anything
  // in the world has changed.
  void replace_scene(const ParsedScene& scene, const std::string& name, int index);
  void poll(AsyncLoad& load);
  void join_all();

  Game& game_;
  BuildList build_;
  std::filesystem::path asset_root_;
  std::string active_name_;
  int active_index_ = -1;
  std::vector<Change> changes_;
  std::vector<std::shared_ptr<AsyncLoad>> loads_;
  std::vector<std::shared_ptr<PendingOperation>> releases_;
};

}  // namespace engine
