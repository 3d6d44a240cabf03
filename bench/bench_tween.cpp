// Frame costs of the tween service: advancing many running tweens, and the conflict check of a
// request repeated every frame, at the scale of a busy effect scene and well beyond.
#include <benchmark/benchmark.h>

#include "engine/core/Game.h"
#include "engine/tween/Install.h"
#include "engine/tween/OneCall.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int kTweens = 10000;

struct Scene {
  engine::Game game;
  engine::Tweens* tweens = nullptr;
  std::vector<engine::Object*> objects;

  explicit Scene(int count) {
    game.log().set_stderr(false);
    engine::install_tween(game);
    tweens = game.subsystem<engine::Tweens>();
    for (int i = 0; i < count; ++i) objects.push_back(&game.world().create("T"));
  }
};

// Endless ping-pong moves, so every frame advances all of them and none finishes.
void BM_Advance10kMoves(benchmark::State& state) {
  Scene s(kTweens);
  for (engine::Object* o : s.objects)
    s.tweens->start(*o, {.x = 5, .y = 3, .loop = engine::LoopType::PingPong});
  s.game.step();
  for (auto _ : state) s.game.step();
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Advance10kMoves)->Unit(benchmark::kMicrosecond);

// Every operation on every object: 10,000 tweens spread over 2,500 objects, under parents, so
// world-space reads walk a parent chain.
void BM_Advance10kMixedUnderParents(benchmark::State& state) {
  Scene s(kTweens / 4);
  engine::Object& parent = s.game.world().create("Parent");
  for (engine::Object* o : s.objects) {
    o->set_parent(&parent);
    const engine::LoopType loop = engine::LoopType::Loop;
    s.tweens->start(*o, {.x = 5, .ease = engine::Ease::OutBounce, .loop = loop});
    s.tweens->start(*o, {.operation = engine::TweenOperation::RotateTo, .z = 90, .loop = loop});
    s.tweens->start(*o, {.operation = engine::TweenOperation::RotateBy, .z = 1, .loop = loop});
    s.tweens->start(*o, {.operation = engine::TweenOperation::Scale, .x = 2, .loop = loop});
  }
  s.game.step();
  for (auto _ : state) s.game.step();
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Advance10kMixedUnderParents)->Unit(benchmark::kMicrosecond);

// Endless one-call shakes: the path sampling of the second service.
void BM_Advance10kShakes(benchmark::State& state) {
  Scene s(kTweens);
  for (engine::Object* o : s.objects)
    s.tweens->one_call().shake_position(*o, {.duration = 0.3f, .strength = 1.5f, .vibrato = 7}, -1,
                                        true);
  s.game.step();
  for (auto _ : state) s.game.step();
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Advance10kShakes)->Unit(benchmark::kMicrosecond);

// The runner's pattern at scale: an identical request per object per frame, each dropped.
void BM_Drop10kIdenticalRequests(benchmark::State& state) {
  Scene s(kTweens);
  const engine::TweenRequest r{.operation = engine::TweenOperation::RotateTo,
                               .x = 0,
                               .y = 0,
                               .z = 0,
                               .time = 1e6f,
                               .ease = engine::Ease::Linear};
  for (engine::Object* o : s.objects) s.tweens->start(*o, r);
  for (auto _ : state)
    for (engine::Object* o : s.objects) benchmark::DoNotOptimize(s.tweens->start(*o, r));
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Drop10kIdenticalRequests)->Unit(benchmark::kMicrosecond);

// Starting and finishing: 10,000 zero-length tweens started and run out each frame.
void BM_StartAndFinish10k(benchmark::State& state) {
  Scene s(kTweens);
  for (auto _ : state) {
    for (engine::Object* o : s.objects) s.tweens->start(*o, {.x = 1, .time = 0});
    s.game.step();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_StartAndFinish10k)->Unit(benchmark::kMicrosecond);

}  // namespace
