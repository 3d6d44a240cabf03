// Frame costs of the core: update dispatch and routine resumption at scale.
#include <benchmark/benchmark.h>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/time/Waits.h"

namespace {

struct Ticker : engine::Component {
  int ticks = 0;
  void update() override { ++ticks; }
};

void BM_Update10k(benchmark::State& state) {
  engine::Game game;
  game.types().add<Ticker>("Ticker");
  for (int i = 0; i < 10000; ++i)
    game.world().create("T" + std::to_string(i)).add_component<Ticker>();
  game.step();
  for (auto _ : state) game.step();
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Update10k)->Unit(benchmark::kMicrosecond);

engine::Routine<> every_frame(int& n) {
  for (;;) {
    co_await engine::next_frame();
    ++n;
  }
}

void BM_Resume10kRoutines(benchmark::State& state) {
  engine::Game game;
  game.types().add<engine::Component>("Component");
  auto& c = game.world().create("R").add_component<engine::Component>();
  int n = 0;
  for (int i = 0; i < 10000; ++i) c.start_routine(every_frame(n));
  for (auto _ : state) game.step();
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Resume10kRoutines)->Unit(benchmark::kMicrosecond);

void BM_Waiting10kRoutinesNotDue(benchmark::State& state) {
  engine::Game game;
  game.types().add<engine::Component>("Component");
  auto& c = game.world().create("R").add_component<engine::Component>();
  auto sleeper = []() -> engine::Routine<> { co_await engine::wait_seconds(1e9); };
  for (int i = 0; i < 10000; ++i) c.start_routine(sleeper());
  for (auto _ : state) game.step();
}
BENCHMARK(BM_Waiting10kRoutinesNotDue)->Unit(benchmark::kMicrosecond);

}  // namespace
