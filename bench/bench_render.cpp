// Offscreen drawing cost: a frame of 2,000 blended 64 x 64 sprites (the software renderer that
// headless runs and tests use), the sorting alone without drawing, and a step plus capture
// of a lighter frame (what a screenshot costs).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Game.h"
#include "engine/render/Camera.h"
#include "engine/render/Install.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace {

struct Scene {
  engine::Game game{engine::GameOptions{.headless = true, .seed = 7}};
  engine::RenderSystem* render;

  explicit Scene(int sprites) {
    game.log().set_stderr(false);
    render = &engine::install_render(game, true);
    engine::Object& cam = game.world().create(engine::Camera::kMainName);
    cam.set_position({0, 0, -10});
    cam.add_component<engine::Camera>().set_orthographic_size(3.6f);  // 100 px per unit
    // A soft round sprite with partial alpha, so every pixel blends.
    auto t = engine::Texture::create(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const float d = std::hypot(x - 31.5f, y - 31.5f) / 32;
        t->set_pixel(x, y, {255, 180, 40, static_cast<uint8_t>(d < 1 ? 255 * (1 - d * d) : 0)});
      }
    auto sprite = engine::Sprite::create(t, {0, 0, 64, 64}, {0.5f, 0.5f}, 100);
    for (int i = 0; i < sprites; ++i) {
      engine::Object& o = game.world().create("S" + std::to_string(i));
      o.set_position({game.random().range(-6.0f, 6.0f), game.random().range(-3.3f, 3.3f), 0});
      auto& r = o.add_component<engine::SpriteRenderer>();
      r.set_sprite(sprite);
      r.set_sorting_order(game.random().range(0, 10));
      r.set_color({1, 1, 1, 0.8f});
    }
  }
};

void BM_Draw2000Sprites(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.render->draw_frame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Draw2000Sprites)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_SortDrawList(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(scene.render->draw_list());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortDrawList)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_StepAndCapture(benchmark::State& state) {
  Scene scene(200);
  for (auto _ : state) {
    scene.game.step();
    benchmark::DoNotOptimize(scene.render->capture());
  }
}
BENCHMARK(BM_StepAndCapture)->Unit(benchmark::kMillisecond);

}  // namespace
