// Loading each shipped scene of the build list as the game does (parse, decode its pictures and
// sounds, build, replace the open scene), with the pictures of the scene before released, so
// every load decodes its own. Shipped art comes rasterised with the build; BM_LoadSceneFirstRun
// also empties the data directory's raster cache before each load, as on a first start.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "engine/core/Game.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempDir.h"

namespace {

struct Shipped {
  test::TempDir dir{"rw-bench-scenes"};
  std::unique_ptr<engine::Game> game;
  Shipped() {
    app::RunOptions options;
    options.headless = true;
    options.seed = 1;
    options.data_dir = dir / "data";
    options.config = std::filesystem::path(RW_SOURCE_DIR) / "config/test.json";
    options.asset_root = std::filesystem::path(RW_SOURCE_DIR) / "assets";
    game = app::make_game(options);
    game->log().set_stderr(false);
  }
  engine::SceneManager& scenes() { return engine::SceneManager::of(*game); }
  // An empty scene in between, so the next load decodes its assets again.
  void clear() {
    static const std::string empty = [] {
      const auto file = std::filesystem::temp_directory_path() / "rw-bench-empty.scene.json";
      std::ofstream(file) << R"({"name": "Empty", "objects": []})";
      return file.string();
    }();
    scenes().load_file_now(empty);
    game->assets().release_unused();
  }
};

// Every scene of the shipped build list, however many it holds.
void each_shipped_scene(benchmark::internal::Benchmark* b) {
  std::ifstream in(std::filesystem::path(RW_SOURCE_DIR) / "assets/build.json");
  const auto build = nlohmann::json::parse(in);
  for (const auto& scene : build.at("scenes")) b->Arg(scene.at("index").get<int>());
}

void load(benchmark::State& state, bool cold_cache) {
  Shipped s;
  const int index = static_cast<int>(state.range(0));
  const auto* entry = s.scenes().build().at(index);
  if (!entry) {
    state.SkipWithError("no such build index");
    return;
  }
  state.SetLabel(entry->name);
  s.scenes().load_now(index);  // fills the raster cache
  for (auto _ : state) {
    state.PauseTiming();
    s.clear();
    if (cold_cache) std::filesystem::remove_all(s.dir / "data/cache/raster");
    state.ResumeTiming();
    s.scenes().load_now(index);
  }
}

void BM_LoadScene(benchmark::State& state) {
  load(state, false);
}
BENCHMARK(BM_LoadScene)->Apply(each_shipped_scene)->Unit(benchmark::kMillisecond);

void BM_LoadSceneFirstRun(benchmark::State& state) {
  load(state, true);
}
BENCHMARK(BM_LoadSceneFirstRun)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
