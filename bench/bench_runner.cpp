// The shipped runner played headless with no frame captured, as a player would: a small
// autopilot holds the finger before each low gate and lets go after, and "plays again" when a
// run ends. Two figures: simulated frames a second over 10 minutes of game time, and resident
// memory after 1 and after 60 minutes (sections, coins, particles and bites must not pile up).
//
//   build/bench/bench_runner --benchmark_filter=Frames   (about a minute)
//   build/bench/bench_runner --benchmark_filter=Soak     (several minutes)
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Game.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestGame.h"

namespace {

constexpr int kFramesPerMinute = 60 * 60;
constexpr float kRobotX = -5, kSpeed = 6.4f, kLead = 5.1f, kHold = 0.55f;

long rss_kb() {
  std::ifstream in("/proc/self/status");
  std::string key;
  long value = 0;
  while (in >> key) {
    if (key == "VmRSS:") {
      in >> value;
      return value;
    }
    in.ignore(1 << 12, '\n');
  }
  return -1;
}

// Presses for the low gates ahead (flies over them, lands after) and restarts a finished run.
class Autopilot {
 public:
  explicit Autopilot(test::TestGame& t) : t_(t) {}

  void frame() {
    engine::Game& g = t_.game();
    engine::Object* over = t_.find("/Canvas/GameOver");
    if (over && over->active_self()) {
      ++runs;
      engine::SceneManager::of(g).load("Robot_Runner");
      held_for_ = -1;
      return;
    }
    engine::Input& input = t_.input();
    if (held_for_ >= 0) {
      held_for_ += g.clock().delta_time();
      if (held_for_ >= kHold) {
        input.queue_pointer_up();
        held_for_ = -1;
      }
      return;
    }
    engine::Object* track = t_.find("/Track");
    if (!track) return;
    for (engine::Object* section : track->children()) {
      engine::Object* gate = section->find_child("Hurdles/LowGate");
      if (!gate || !gate->active_self()) continue;
      const float ahead = section->position().x - kRobotX;
      if (ahead <= kLead && ahead > kLead - kSpeed / 30) {
        input.queue_pointer_down({640, 360});
        held_for_ = 0;
        ++jumps;
        return;
      }
    }
  }

  int runs = 0;
  int jumps = 0;

 private:
  test::TestGame& t_;
  float held_for_ = -1;
};

void play(test::TestGame& t, Autopilot& pilot, int frames) {
  for (int i = 0; i < frames; ++i) {
    pilot.frame();
    t.step();
  }
}

void BM_RunnerFrames(benchmark::State& state) {
  for (auto _ : state) {
    test::TestGame t;
    t.load("Robot_Runner");
    Autopilot pilot(t);
    const auto begin = std::chrono::steady_clock::now();
    play(t, pilot, 10 * kFramesPerMinute);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.counters["frames_per_second"] = 10 * kFramesPerMinute / seconds;
    state.counters["runs"] = pilot.runs + 1;
    state.counters["jumps"] = pilot.jumps;
    state.counters["coins"] = t.game().settings().get_int("HighsSore", 0);
  }
}
BENCHMARK(BM_RunnerFrames)->Iterations(1)->Unit(benchmark::kSecond);

void BM_RunnerSoak(benchmark::State& state) {
  for (auto _ : state) {
    test::TestGame t;
    t.load("Robot_Runner");
    Autopilot pilot(t);
    play(t, pilot, kFramesPerMinute);
    const long at_one = rss_kb();
    play(t, pilot, 59 * kFramesPerMinute);
    const long at_sixty = rss_kb();
    state.counters["rss_1min_kB"] = static_cast<double>(at_one);
    state.counters["rss_60min_kB"] = static_cast<double>(at_sixty);
    state.counters["growth_kB"] = static_cast<double>(at_sixty - at_one);
    state.counters["objects_at_end"] = static_cast<double>(t.game().world().object_count());
    // The audio service records every sound for the state dump; those records are most of the
    // growth over an hour (a coin is a sound).
    state.counters["sounds_recorded"] =
        static_cast<double>(t.game().subsystem<engine::Audio>()->plays().size());
    state.counters["log_lines"] = static_cast<double>(t.game().log().lines().size());
    state.counters["runs"] = pilot.runs + 1;
    state.counters["coins"] = t.game().settings().get_int("HighsSore", 0);
  }
}
BENCHMARK(BM_RunnerSoak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
