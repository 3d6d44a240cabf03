// What ads cost a frame: the selection screen drawn with no ad, with a banner and with a
// full-screen test ad over it (the ratio against no ad is the figure that matters), and 1,000
// ad-network events handed to scene objects in one frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/GameSetup.h"
#include "app/SceneStart.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdk/AdNetworks.h"
#include "tests/support/TempDir.h"

namespace {

struct Screen {
  explicit Screen(int ads) {
    app::RunOptions options;
    options.headless = true;
    options.config = std::string(RW_SOURCE_DIR) + "/config/test.json";
    options.asset_root = std::string(RW_SOURCE_DIR) + "/assets";
    options.data_dir = dir.path() / "data";
    game = app::make_game(options);
    game->log().set_stderr(false);
    app::open_scene(*game, "Selection");
    game->advance(1.5);  // the cards have popped in
    auto& networks = *engine::AdNetworks::of(*game);
    if (ads >= 1) networks.create_banner("admob", "bench-banner", engine::BannerPlacement{});
    if (ads >= 2) networks.show_full_screen({.network = "admob", .unit = "bench-interstitial"});
    game->step();
    render = game->subsystem<engine::RenderSystem>();
  }
  test::TempDir dir{"rw-bench-ads"};
  std::unique_ptr<engine::Game> game;
  engine::RenderSystem* render = nullptr;
};

// 0: no ad, 1: a banner, 2: a full-screen ad (the banner hidden behind it).
void BM_SelectionFrame(benchmark::State& state) {
  Screen screen(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    screen.game->step();
    screen.render->draw_frame();
  }
}
BENCHMARK(BM_SelectionFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

struct Listener : engine::Component {
  int heard = 0;
  void VideoWatches() { ++heard; }
};

void BM_Dispatch1000AdEvents(benchmark::State& state) {
  Screen screen(0);
  engine::Game& game = *screen.game;
  game.types().add<Listener>("Listener").op("VideoWatches", &Listener::VideoWatches);
  std::vector<engine::Ref<engine::Object>> targets;
  for (int i = 0; i < 100; ++i) {
    engine::Object& o = game.world().create("Asker" + std::to_string(i));
    o.add_component<Listener>();
    targets.emplace_back(&o);
  }
  auto& networks = *engine::AdNetworks::of(game);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      engine::Ref<engine::Object> target = targets[static_cast<std::size_t>(i % 100)];
      networks.post(0, [target] {
        if (engine::Object* o = target.get()) o->send_message("VideoWatches");
      });
    }
    game.step();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Dispatch1000AdEvents)->Unit(benchmark::kMicrosecond);

}  // namespace
