// Offscreen drawing cost: a frame of 2,000 blended 64 x 64 sprites (the software renderer that
// headless runs and tests use), the sorting alone without drawing, a step plus capture of a
// lighter frame (what a screenshot costs), and 10,000 sprites against a bare SDL replay.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

  explicit Scene(int sprites, int side = 64) {
    game.log().set_stderr(false);
    render = &engine::install_render(game, true);
    engine::Object& cam = game.world().create(engine::Camera::kMainName);
    cam.set_position({0, 0, -10});
    cam.add_component<engine::Camera>().set_orthographic_size(3.6f);  // 100 px per unit
    // A soft round sprite with partial alpha, so every pixel blends.
    auto t = engine::Texture::create(side, side);
    const float mid = (side - 1) / 2.0f;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const float d = std::hypot(x - mid, y - mid) / (side / 2.0f);
        t->set_pixel(x, y, {255, 180, 40, static_cast<uint8_t>(d < 1 ? 255 * (1 - d * d) : 0)});
      }
    const auto px = static_cast<float>(side);
    auto sprite = engine::Sprite::create(t, {0, 0, px, px}, {0.5f, 0.5f}, 100);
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

// The engine's frame of N sprites against a bare replay of the very SDL calls it makes (the
// same texture, rectangles, colour and alpha mods, in the same order) on the same kind of
// offscreen software renderer: what the engine adds on top of SDL's own drawing.
void BM_DrawSprites(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  scene.render->draw_frame();  // uploads the texture once
  for (auto _ : state) {
    scene.render->draw_frame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
// 64 x 64 sprites are mostly SDL's blending; 8 x 8 ones show what each sprite costs around it.
BENCHMARK(BM_DrawSprites)->Args({10000, 64})->Args({10000, 8})->Unit(benchmark::kMillisecond);

// Records what the engine asks of the screen, to replay it without the engine.
class RecordingBackend final : public engine::RenderBackend {
 public:
  struct Blit {
    const engine::Texture* texture;
    SDL_Rect src;
    SDL_FRect dst;
    SDL_Color tint;
  };
  std::vector<Blit> blits;
  engine::Vec2 size() const override { return {1280, 720}; }
  void draw_texture(const engine::Texture& t, engine::Rect src, engine::Rect dst,
                    engine::Color tint, float, engine::Vec2, bool, bool) override {
    auto ch = [](float v) {
      return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    blits.push_back({&t,
                     {static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                      static_cast<int>(std::lround(src.w)), static_cast<int>(std::lround(src.h))},
                     {dst.x, dst.y, dst.w, dst.h},
                     {ch(tint.r), ch(tint.g), ch(tint.b), ch(tint.a)}});
  }
  void fill_rect(engine::Rect, engine::Color) override {}
  void draw_triangles(const engine::Texture*, const std::vector<engine::Vertex>&) override {}
  void set_clip(std::optional<engine::Rect>) override {}
  void begin_frame(engine::Color) override { blits.clear(); }
  void end_frame() override {}
  std::shared_ptr<engine::Texture> read_pixels() override { return nullptr; }
  bool is_window() const override { return false; }
};

void BM_BareSdlReplay(benchmark::State& state) {
  // The same scene (same seed), drawn once through a recorder.
  auto recorder = std::make_unique<RecordingBackend>();
  RecordingBackend* rec = recorder.get();
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  auto& render = scene.game.add_subsystem<engine::RenderSystem>(scene.game, std::move(recorder));
  render.draw_frame();
  const std::vector<RecordingBackend::Blit> blits = rec->blits;

  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  const engine::Texture& t = *blits.front().texture;
  SDL_Texture* tex =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  SDL_UpdateTexture(tex, nullptr, t.pixels(), static_cast<int>(t.pitch()));
  for (auto _ : state) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const auto& b : blits) {
      SDL_SetTextureColorMod(tex, b.tint.r, b.tint.g, b.tint.b);
      SDL_SetTextureAlphaMod(tex, b.tint.a);
      const int x0 = static_cast<int>(std::lround(b.dst.x));
      const int y0 = static_cast<int>(std::lround(b.dst.y));
      const SDL_Rect e{x0, y0, std::max(1, static_cast<int>(std::lround(b.dst.x + b.dst.w)) - x0),
                       std::max(1, static_cast<int>(std::lround(b.dst.y + b.dst.h)) - y0)};
      SDL_RenderCopy(r, tex, &b.src, &e);
    }
    SDL_RenderFlush(r);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
}
BENCHMARK(BM_BareSdlReplay)->Args({10000, 64})->Args({10000, 8})->Unit(benchmark::kMillisecond);

}  // namespace
