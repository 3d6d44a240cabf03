// Main-thread cost of the platform services a frame touches: an analytics event is one SQLite
// commit on the frame's path (the upload is off it), and the HTTP client's once-a-frame handover
// must cost next to nothing when idle and little with requests in flight.
#include <benchmark/benchmark.h>

#include "engine/platform/Analytics.h"
#include "engine/platform/Http.h"
#include "tests/support/TempDir.h"

namespace {

void BM_AnalyticsLogEvent(benchmark::State& state) {
  test::TempDir dir("rw-bench");
  engine::Log log;
  log.set_stderr(false);
  engine::Analytics analytics(log);
  analytics.open_queue(dir.path() / "analytics.db");
  for (auto _ : state) analytics.log_event("RewardedAd", {{"MainMenu", "Get Coins"}}, 1.0);
}
BENCHMARK(BM_AnalyticsLogEvent);

void BM_HttpUpdateIdle(benchmark::State& state) {
  engine::Http http;
  for (auto _ : state) http.update();
}
BENCHMARK(BM_HttpUpdateIdle);

// Requests to a port nobody listens on: refused on the worker, handed over by update().
void BM_HttpGetAndHandOver(benchmark::State& state) {
  engine::Http http;
  for (auto _ : state) {
    auto request = http.get("http://127.0.0.1:9/");
    while (!request->is_done()) http.update();
  }
}
BENCHMARK(BM_HttpGetAndHandOver);

}  // namespace
