// Cross-promotion costs on the headless game: a more-apps page opening on a cached N-entry
// descriptor with its N pictures (time to the first drawn frame that shows the feed's rows; the
// time per entry should not grow with N), and the main thread's work per frame while 100
// pictures download from a loopback server.
#include <benchmark/benchmark.h>

#include <time.h>
#include <algorithm>

#include "engine/render/RenderSystem.h"
#include "tests/promo/PromoFixture.h"

namespace {

constexpr int kApps = 100;

// The main thread's own work in a frame: a headless run also sleeps to real time while requests
// are in flight (PromoFetcher), and that wait is not the frame's cost.
double thread_cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

std::string hundred_apps(const test::FeedServer& server) {
  return test::descriptor(server, 1, kApps);
}

void serve_pictures(test::FeedServer& server, int delay_ms, int apps = kApps) {
  const std::string png = test::picture_bytes(false, 128);
  for (int i = 0; i < apps; ++i)
    server.serve("/pic" + std::to_string(i) + ".png",
                 test::FeedServer::Route{.body = png, .type = "image/png", .delay_ms = delay_ms});
}

int row_count(test::TestGame& t) {
  int n = 0;
  for (engine::Object* row : t.find("/Canvas/MoreApps/Viewport/Content")->children())
    n += !row->is_destroying();
  return n;
}

void BM_FirstPanelFrameFromCache(benchmark::State& state) {
  const int apps = static_cast<int>(state.range(0));
  test::FeedServer server;
  serve_pictures(server, 0, apps);
  for (auto _ : state) {
    state.PauseTiming();
    MoreAppsHandler::_updatesChecked = true;  // measure the cache, not the update check
    test::TestGame t;
    const std::filesystem::path dir = t.data_dir();
    std::filesystem::create_directories(dir);
    std::ofstream(promo::settings_path(dir, promo::kMoreAppsFeed))
        << test::descriptor(server, 1, apps);
    const std::string png = test::picture_bytes(false, 128);
    for (int i = 0; i < apps; ++i)
      std::ofstream(promo::picture_path(dir, promo::kMoreAppsFeed, i), std::ios::binary) << png;
    state.ResumeTiming();
    t.load("tests/fixtures/promo/more_apps.scene.json");
    while (row_count(t) != apps) t.step();
    t.game().subsystem<engine::RenderSystem>()->draw_frame();
  }
  state.SetComplexityN(apps);
}
BENCHMARK(BM_FirstPanelFrameFromCache)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Complexity(benchmark::oN);

void BM_FrameTimeWhile100PicturesDownload(benchmark::State& state) {
  test::FeedServer server;
  serve_pictures(server, 5);
  server.serve("/more.json", hundred_apps(server));
  for (auto _ : state) {
    MoreAppsHandler::_updatesChecked = false;
    test::TestGame t;
    promo::PromoFeedLinks::of(t.game()).more_apps = server.url("/more.json");
    t.load("tests/fixtures/promo/more_apps.scene.json");
    std::vector<double> frames;
    auto* render = t.game().subsystem<engine::RenderSystem>();
    while (row_count(t) != kApps && frames.size() < 60 * 60) {
      const double start = thread_cpu_ms();
      t.step();
      render->draw_frame();  // as a window run would
      frames.push_back(thread_cpu_ms() - start);
    }
    // The same page once every picture is in, for comparison.
    std::vector<double> idle;
    for (int i = 0; i < 60; ++i) {
      const double start = thread_cpu_ms();
      t.step();
      render->draw_frame();
      idle.push_back(thread_cpu_ms() - start);
    }
    std::sort(idle.begin(), idle.end());
    state.counters["idle_median_ms"] = idle[idle.size() / 2];
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["max_ms"] = frames.back();
  }
}
BENCHMARK(BM_FrameTimeWhile100PicturesDownload)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
