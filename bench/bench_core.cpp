// Frame costs of the core: update dispatch, routine resumption and deferred destroys at scale.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/time/Waits.h"

namespace {

// The smallest component with work in update(): one increment, so the frame time measured is
// mostly the cost of reaching the components.
struct Ticker : engine::Component {
  int ticks = 0;
  void update() override { ++ticks; }
};

void BM_Update10k(benchmark::State& state) {
  engine::Game game;
  game.types().add<Ticker>("Ticker");
  for (int i = 0; i < 10000; ++i)
    game.world().create("T" + std::to_string(i)).add_component<Ticker>();
  // Runs one frame before the timed loop, so whatever the first frame does only once stays out of
  // the figure.
  game.step();
  for (auto _ : state) game.step();
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Update10k)->Unit(benchmark::kMicrosecond);

// Never finishes: each resumption adds one and waits again. The coroutine keeps the reference, not
// a copy, so the caller's int must live as long as the routine is being resumed.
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
  // 1e9 seconds is over 31 years, so no wait comes due while the benchmark runs. The lambda
  // captures nothing, so the coroutine holds no tie to the lambda object.
  auto sleeper = []() -> engine::Routine<> { co_await engine::wait_seconds(1e9); };
  for (int i = 0; i < 10000; ++i) c.start_routine(sleeper());
  for (auto _ : state) game.step();
}
BENCHMARK(BM_Waiting10kRoutinesNotDue)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The frame in which N objects (each with two components; half of them roots, half the children
// of one parent) are destroyed at once. The cost should grow linearly with N.
void BM_DestroyAtOnce(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // Held by pointer so that reset() can tear the game down while the timer is paused; a plain
    // local would be destroyed after the last ResumeTiming().
    auto owned = std::make_unique<engine::Game>();
    engine::Game& game = *owned;
    game.types().add<Ticker>("Ticker");
    game.types().add<engine::Component>("Component");
    std::vector<engine::Object*> doomed;
    engine::Object& parent = game.world().create("Parent");
    for (int i = 0; i < n; ++i) {
      // Odd indices go under the parent and even ones become roots: 500 of each for n = 1000. The
      // parent itself is not in doomed and outlives the timed step.
      engine::Object& o = game.world().create("O" + std::to_string(i), i % 2 ? &parent : nullptr);
      o.add_component<Ticker>();
      o.add_component<engine::Component>();
      doomed.push_back(&o);
    }
    game.step();
    // The requests are made with the timer paused; the single step after it resumes is what gets
    // measured.
    for (engine::Object* o : doomed) game.world().destroy(*o);
    state.ResumeTiming();
    game.step();
    state.PauseTiming();
    benchmark::DoNotOptimize(game.world().object_count());
    owned.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
  // Gives Complexity() the N of each run, from which it fits the growth over the four sizes.
  state.SetComplexityN(n);
}
BENCHMARK(BM_DestroyAtOnce)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(10000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
