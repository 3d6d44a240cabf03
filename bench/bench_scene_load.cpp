// Cost of loading a scene of 1,000 objects with two components each (fields of several kinds,
// object and component references): parsing alone (the part an asynchronous load moves to its
// thread), building into the world, and a whole direct load that also replaces the open scene.
// BM_InstantiateGrowth builds N top-level objects that refer to each other: its time per object
// stays flat when references resolve without a scan of every name.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Install.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneParser.h"

namespace {

using namespace engine;

class Mover : public Component {
 public:
  float speed = 0;
  Vec3 axis;
  std::string label;
  Ref<Object> target;
};

// The mover reference is written in the scene as the path of a root object, which carries a Mover
// of its own.
class Counter : public Component {
 public:
  int32_t count = 0;
  Color tint;
  Ref<Mover> mover;
};

constexpr int kRoots = 100;
constexpr int kChildrenPerRoot = 9;  // 100 roots x (1 + 9) = 1,000 objects

nlohmann::json make_scene(int roots = kRoots, int children_per_root = kChildrenPerRoot) {
  nlohmann::json objects = nlohmann::json::array();
  for (int r = 0; r < roots; ++r) {
    const std::string root = "Root_" + std::to_string(r);
    auto node = [&](const std::string& name, int i) {
      return nlohmann::json{
          {"name", name},
          {"position", {i, r, 0}},
          {"components",
           {{{"type", "Mover"},
             {"speed", 1.5 * i},
             {"axis", {0, 0, 1}},
             {"label", name},
             {"target", "/" + root}},
            {{"type", "Counter"}, {"count", i}, {"tint", "#FF8800"}, {"mover", "/" + root}}}}};
    };
    nlohmann::json o = node(root, 0);
    o["children"] = nlohmann::json::array();
    for (int c = 1; c <= children_per_root; ++c)
      o["children"].push_back(node("Child_" + std::to_string(c), c));
    objects.push_back(std::move(o));
  }
  return {{"name", "Big"}, {"objects", objects}};
}

class Fixture {
 public:
  explicit Fixture(int roots = kRoots, int children_per_root = kChildrenPerRoot) {
    std::string pattern = (std::filesystem::temp_directory_path() / "rw-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    std::ofstream(dir_ / "big.scene.json") << make_scene(roots, children_per_root).dump(1);
    game_ = std::make_unique<Game>(GameOptions{.headless = true, .asset_root = dir_.string()});
    game_->log().set_stderr(false);
    game_->types()
        .add<Mover>("Mover")
        .field("speed", &Mover::speed)
        .field("axis", &Mover::axis)
        .field("label", &Mover::label)
        .field("target", &Mover::target);
    game_->types()
        .add<Counter>("Counter")
        .field("count", &Counter::count)
        .field("tint", &Counter::tint)
        .field("mover", &Counter::mover);
    install_scene(*game_, BuildList({{0, "Big", "big.scene.json"}}));
  }
  ~Fixture() {
    game_.reset();
    std::filesystem::remove_all(dir_);
  }
  Game& game() { return *game_; }
  std::filesystem::path file() const { return dir_ / "big.scene.json"; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<Game> game_;
};

void BM_Parse(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    // The result dies at the end of each pass, so freeing the parsed scene is part of the measured
    // time.
    ParsedScene s = parse_scene(f.file(), f.game().types(), f.game().assets());
    benchmark::DoNotOptimize(s.objects.data());
  }
  state.SetItemsProcessed(state.iterations() * kRoots * (1 + kChildrenPerRoot));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

// Builds the fixture's scene into the world once per iteration; only the building is timed.
void instantiate_each_iteration(benchmark::State& state, Fixture& f) {
  const ParsedScene parsed = parse_scene(f.file(), f.game().types(), f.game().assets());
  for (auto _ : state) {
    instantiate(f.game(), parsed);
    state.PauseTiming();
    f.game().world().clear_scene();
    state.ResumeTiming();
  }
}

void BM_Instantiate(benchmark::State& state) {
  Fixture f;
  instantiate_each_iteration(state, f);
  state.SetItemsProcessed(state.iterations() * kRoots * (1 + kChildrenPerRoot));
}
BENCHMARK(BM_Instantiate)->Unit(benchmark::kMillisecond);

void BM_InstantiateGrowth(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Fixture f(n, 0);
  instantiate_each_iteration(state, f);
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
// Up to 30,000 objects: a scene file of 100,000 such objects is past the reader's 16 MB limit.
BENCHMARK(BM_InstantiateGrowth)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A direct load as the game does it: parse, build, destroy the previous copy, add the new one.
void BM_LoadNow(benchmark::State& state) {
  Fixture f;
  auto& scenes = SceneManager::of(f.game());
  // Opens the scene once beforehand, so that the first timed load also has a previous copy to
  // replace.
  scenes.load_now(0);
  for (auto _ : state) scenes.load_now(0);
  state.SetItemsProcessed(state.iterations() * kRoots * (1 + kChildrenPerRoot));
}
BENCHMARK(BM_LoadNow)->Unit(benchmark::kMillisecond);

}  // namespace
