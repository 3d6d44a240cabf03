#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"
#include "engine/platform/LoadError.h"
#include "engine/scene/Check.h"
#include "engine/scene/SceneBuilder.h"

namespace engine {

namespace {

// What progress() shows at each stage of an asynchronous load: read, parsed, three quarters of
// the assets, and done. A finished parse is stage 6.
constexpr float kStageProgress[] = {0.0f, 0.1f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
constexpr int kParsedStage = 6;

// Gives the highest stage whose progress value p has reached, with a small tolerance for float
// rounding: 0.55 gives stage 2 and 0.6 gives stage 3. The loop stops at stage 5, so even 0.9 does
// not count as parsed; the worker sets stage 6 itself once it has a result.
int stage_of(float p) {
  int stage = 0;
  for (int s = 1; s < kParsedStage; ++s)
    if (p + 1e-4f >= kStageProgress[s]) stage = s;
  return stage;
}

std::string not_in_build(std::string_view name) {
  return "Scene '" + std::string(name) +
         "' couldn't be loaded because it has not been added to the build settings";
}

std::string bad_index(int index) {
  return "Cannot load scene: Invalid scene index " + std::to_string(index);
}

// Thrown from the progress callback to stop a loading thread whose manager is going away.
struct Abandoned {};

}  // namespace

// The loading thread's side of an asynchronous load. Everything the thread writes goes through
// `mutex`; the main thread takes the result once `finished` is set.
struct SceneManager::AsyncLoad {
  std::shared_ptr<SceneLoadOperation> op;
  std::thread worker;
  int visible = 0;  // the stage progress() shows; main thread only
  // Set by poll() after the worker has been joined with a result. From then on the main thread
  // reads the result without taking the mutex.
  bool ready = false;

  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    // The highest stage the worker has reported; visible may lag behind it.
    int reached = 0;
    bool finished = false;
    std::optional<ParsedScene> result;
    std::string error;
    // Atomic because the progress callback reads it before it takes the mutex.
    std::atomic<bool> abandon{false};
  };
  std::shared_ptr<Shared> shared = std::make_shared<Shared>();
};

// Stays pending until end_of_frame() has released the unused assets and calls complete().
class SceneManager::PendingOperation : public AsyncOperation {
 public:
  bool is_done() const override { return done_; }
  void complete() { done_ = true; }

 private:
  bool done_ = false;
};

SceneManager::SceneManager(Game& game, BuildList build, std::filesystem::path asset_root)
    : game_(game), build_(std::move(build)), asset_root_(std::move(asset_root)) {}

SceneManager::~SceneManager() {
  join_all();
}

SceneManager& SceneManager::of(Game& game) {
  return game.require<SceneManager>();
}

// Stops and joins the workers still listed. A worker notices the flag at its next progress call,
// so the join can last until then. Joining is required: the threads use the registry, the cache
// and entries of build_ by reference or pointer, and destroying a std::thread that is still
// joinable ends the program.
void SceneManager::join_all() {
  for (auto& l : loads_) {
    l->shared->abandon = true;
    if (l->worker.joinable()) l->worker.join();
  }
  loads_.clear();
}

// ---- targets -------------------------------------------------------------------------------

std::optional<SceneManager::Target> SceneManager::target_by_name(std::string_view name,
                                                                 bool log_error) {
  const BuildScene* e = build_.find(name);
  if (!e) {
    // The load_now functions pass false and throw the same text instead of logging it.
    if (log_error) game_.log().error(not_in_build(name));
    return std::nullopt;
  }
  return Target{e->name, e->index, e, asset_root_ / e->file};
}

std::optional<SceneManager::Target> SceneManager::target_by_index(int index, bool log_error) {
  const BuildScene* e = build_.at(index);
  if (!e) {
    if (log_error) game_.log().error(bad_index(index));
    return std::nullopt;
  }
  return Target{e->name, e->index, e, asset_root_ / e->file};
}

SceneManager::Target SceneManager::target_of_file(const std::filesystem::path& file) const {
  // The path is used as given, not joined to asset_root_. The null entry makes parse() choose
  // parse_scene().
  return Target{"", -1, nullptr, file};
}

ParsedScene SceneManager::parse(const Target& t) const {
  if (t.entry) return parse_build_scene(*t.entry, asset_root_, game_.types(), game_.assets());
  return parse_scene(t.file, game_.types(), game_.assets());
}

// ---- direct loads --------------------------------------------------------------------------

bool SceneManager::request(const std::optional<Target>& t) {
  if (!t) return false;
  Change change;
  try {
    change.parsed = parse(*t);
  } catch (const LoadError& e) {
    game_.log().error(e.what());
    return false;
  }
  // A file outside the build has no listed name, so the name from its own contents is used.
  change.name = t->entry ? t->name : change.parsed->name;
  change.index = t->index;
  // Drops an earlier direct request but keeps asynchronous ones. This comes after the parse, so a
  // broken file does not cancel a good request made before it.
  std::erase_if(changes_, [](const Change& c) { return !c.async; });
  changes_.push_back(std::move(change));
  return true;
}

bool SceneManager::load(std::string_view name) {
  return request(target_by_name(name, true));
}

bool SceneManager::load(int build_index) {
  return request(target_by_index(build_index, true));
}

bool SceneManager::load_file(const std::filesystem::path& file) {
  return request(target_of_file(file));
}

void SceneManager::replace_scene(const ParsedScene& scene, const std::string& name, int index) {
  // Must come before clear_scene(): a LoadError thrown here leaves the open scene in place.
  BuiltScene built = SceneBuilder::build(game_, scene);
  game_.world().clear_scene();
  // Set before the new objects wake, so their awake already sees the scene they belong to.
  active_name_ = name;
  active_index_ = index;
  SceneBuilder::commit(game_, std::move(built));
}

void SceneManager::open_parsed_now(const ParsedScene& scene, const std::string& name, int index) {
  replace_scene(scene, name, index);
}

void SceneManager::load_now(std::string_view name) {
  auto t = target_by_name(name, false);
  if (!t) throw std::runtime_error(not_in_build(name));
  replace_scene(parse(*t), t->name, t->index);
  game_.assets().release_unused();  // the parse is gone: its assets are held by objects or none
}

void SceneManager::load_now(int build_index) {
  auto t = target_by_index(build_index, false);
  if (!t) throw std::runtime_error(bad_index(build_index));
  replace_scene(parse(*t), t->name, t->index);
  game_.assets().release_unused();
}

void SceneManager::load_file_now(const std::filesystem::path& file) {
  {
    // The inner block ends the life of scene before release_unused() runs; otherwise its asset map
    // would still hold everything it decoded.
    ParsedScene scene = parse(target_of_file(file));
    replace_scene(scene, scene.name, -1);
  }
  game_.assets().release_unused();
}

// ---- asynchronous loads --------------------------------------------------------------------

std::shared_ptr<SceneLoadOperation> SceneManager::load_async(std::string_view name) {
  return request_async(target_by_name(name, true), std::string(name), -1);
}

std::shared_ptr<SceneLoadOperation> SceneManager::load_async(int build_index) {
  return request_async(target_by_index(build_index, true), "", build_index);
}

std::shared_ptr<SceneLoadOperation> SceneManager::request_async(const std::optional<Target>& t,
                                                                std::string name, int index) {
  if (!t) {
    // The text is made before name is moved into the operation below.
    std::string error = name.empty() ? bad_index(index) : not_in_build(name);
    auto op = std::make_shared<SceneLoadOperation>(std::move(name), index);
    op->reject(std::move(error));
    return op;
  }
  auto load = std::make_shared<AsyncLoad>();
  load->op = std::make_shared<SceneLoadOperation>(t->name, t->index);
  auto shared = load->shared;
  // The registry and the cache belong to the Game, which outlives its subsystems; the thread
  // reads the registry only, and the cache is thread-safe.
  const TypeRegistry& types = game_.types();
  AssetCache& assets = game_.assets();
  // The worker owns copies of the target, the root and the shared pointer, so it does not touch
  // the manager itself. The target's entry still points into build_, which therefore has to
  // outlive the thread.
  load->worker = std::thread([shared, target = *t, root = asset_root_, &types, &assets] {
    auto progress = [&shared](float p) {
      if (shared->abandon) throw Abandoned{};
      std::lock_guard lock(shared->mutex);
      // Taking the maximum keeps the stage from falling if a lower value is reported later.
      shared->reached = std::max(shared->reached, stage_of(p));
      shared->changed.notify_all();
    };
    std::optional<ParsedScene> result;
    std::string error;
    try {
      result = target.entry ? parse_build_scene(*target.entry, root, types, assets, progress)
                            : parse_scene(target.file, types, assets, progress);
    } catch (const std::exception& e) {
      error = e.what();
      if (error.empty()) error = "scene load failed";
    } catch (...) {
      // Abandoned does not derive from std::exception, so it lands here. Nothing may escape the
      // thread function, as that would end the program.
      error = "scene load abandoned";
    }
    std::lock_guard lock(shared->mutex);
    if (result) {
      shared->result = std::move(result);
      // The stage, the result and finished change under one lock, so the main thread cannot see
      // stage 6 without its scene.
      shared->reached = kParsedStage;
    }
    shared->error = std::move(error);
    shared->finished = true;
    shared->changed.notify_all();
  });
  loads_.push_back(load);
  Change change;
  change.name = t->name;
  change.index = t->index;
  // Both lists own the load: loads_ until the worker is joined, changes_ until the scene is
  // activated or the load has failed.
  change.async = load;
  changes_.push_back(std::move(change));
  return load->op;
}

// Moves what the worker has reported into the operation, and joins the worker once it has finished
// and its last stage is shown. The load then becomes ready or its operation is rejected. Loads
// already settled return at once, so a held one stays at 0.9.
void SceneManager::poll(AsyncLoad& load) {
  if (load.ready || load.op->is_done()) return;
  auto& s = *load.shared;
  std::unique_lock lock(s.mutex);
  if (game_.headless()) {
    // Headless runs must be reproducible: progress climbs one stage per frame, waiting for the
    // loading thread when it is behind, so it never depends on how fast the thread ran.
    s.changed.wait(lock, [&] { return s.reached > load.visible || s.finished; });
    // With a worker already at stage 6, successive frames show 0.1, 0.5, 0.6, 0.7, 0.8 and 0.9,
    // and the load becomes ready in the sixth.
    if (s.reached > load.visible) ++load.visible;
  } else {
    load.visible = s.reached;
  }
  load.op->set_progress(kStageProgress[load.visible]);
  // A finished worker is left alone while the shown stage is still behind the one it reached.
  if (!s.finished || load.visible < s.reached) return;
  std::string error = s.error;
  const bool parsed = s.result.has_value();
  lock.unlock();
  // The worker has nothing left to do after setting finished, so this is a short wait for the
  // thread to exit.
  if (load.worker.joinable()) load.worker.join();
  // The Change being polled still owns the load, so the reference stays valid after this.
  std::erase_if(loads_, [&](const auto& l) { return l.get() == &load; });
  if (parsed) {
    load.ready = true;
    return;
  }
  game_.log().error(error);
  load.op->reject(std::move(error));
}

// ---- unloading and asset release -----------------------------------------------------------

std::shared_ptr<AsyncOperation> SceneManager::unload_async(std::string_view name) {
  const BuildScene* e = build_.find(name);
  // The file path stays empty because request_unload() looks only at the name and index.
  return request_unload(e ? std::optional<Target>(Target{e->name, e->index, e, {}}) : std::nullopt,
                        "'" + std::string(name) + "'");
}

std::shared_ptr<AsyncOperation> SceneManager::unload_async(int build_index) {
  const BuildScene* e = build_.at(build_index);
  return request_unload(e ? std::optional<Target>(Target{e->name, e->index, e, {}}) : std::nullopt,
                        "at build index " + std::to_string(build_index));
}

std::shared_ptr<AsyncOperation> SceneManager::request_unload(const std::optional<Target>& t,
                                                             const std::string& asked) {
  std::string error;
  if (!t) {
    error = "Cannot unload the scene " + asked + ": it has not been added to the build settings";
  } else {
    // A queued asynchronous load of the same scene counts as not open, even when its index equals
    // the active one, so the request succeeds without doing anything.
    const bool held = std::any_of(changes_.begin(), changes_.end(),
                                  [&](const Change& c) { return c.async && c.index == t->index; });
    if (!held && t->index == active_index_)
      error = "Cannot unload '" + t->name +
              "': it is the only open scene; load another scene to replace it";
  }
  if (!error.empty()) game_.log().error(error);
  // An empty error stands for success.
  return std::make_shared<FinishedOperation>(std::move(error));
}

std::shared_ptr<AsyncOperation> SceneManager::unload_unused_assets() {
  auto op = std::make_shared<PendingOperation>();
  // Kept in the list as well as returned, so that end_of_frame() can complete it.
  releases_.push_back(op);
  return op;
}

void SceneManager::collect_garbage() {
  game_.assets().release_unused();
}

// ---- the frame -----------------------------------------------------------------------------

void SceneManager::end_of_frame() {
  // Polling comes first, so a load that becomes ready now can be activated in this same call.
  for (auto& c : changes_)
    if (c.async) poll(*c.async);
  // Waking objects of a new scene may request further changes: those wait for the next frame.
  std::vector<Change> pending;
  pending.swap(changes_);
  std::vector<Change> held;
  bool replaced = false;
  // Changes apply in request order. If a ready asynchronous load was requested before a direct
  // one, its scene opens first and is then replaced by the other.
  for (auto& c : pending) {
    std::shared_ptr<SceneLoadOperation> op = c.async ? c.async->op : nullptr;
    if (op && op->is_done()) continue;  // failed
    if (op && (!c.async->ready || !op->allow_scene_activation)) {
      held.push_back(std::move(c));
      continue;
    }
    // A ready load has a result, and request() queues a direct change only after its parse
    // succeeded, so neither optional is empty here.
    const ParsedScene& scene = op ? *c.async->shared->result : *c.parsed;
    try {
      replace_scene(scene, c.name, c.index);
      replaced = true;
      if (op) op->complete();
    } catch (const LoadError& e) {
      // The failure comes from the build step, so the previous scene is still open and the loop
      // goes on to the next change.
      game_.log().error(e.what());
      if (op) op->reject(e.what());
    }
  }
  // Held loads go ahead of requests made while scenes were waking, which keeps the order of the
  // requests.
  held.insert(held.end(), std::make_move_iterator(changes_.begin()),
              std::make_move_iterator(changes_.end()));
  changes_ = std::move(held);
  pending.clear();  // the parsed scenes no longer hold their assets
  // What the scene that went away used and the new one does not is freed with it.
  if (replaced) game_.assets().release_unused();

  if (!releases_.empty()) {
    // Runs after the scene changes, so assets of a scene replaced in this frame are included. One
    // release serves all the queued requests.
    game_.assets().release_unused();
    for (auto& r : releases_) r->complete();
    releases_.clear();
  }
}

void SceneManager::write_state(nlohmann::json& root) const {
  // Before the first load this writes an empty name and index -1.
  root["scene"] = {{"name", active_name_}, {"buildIndex", active_index_}};
}

}  // namespace engine
