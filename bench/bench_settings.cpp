// Cost of the settings store on a real file: a write is one WAL commit, a read is a map lookup.
// The runner writes the coin balance on every pickup, so a write must stay far below a frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/SettingsStore.h"

namespace {

class TempStore {
 public:
  TempStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rw-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    log_.set_stderr(false);
    store_ = engine::SettingsStore::open(dir_ / "settings.db", log_);
    // A store about the size the game keeps: the fixed keys plus a few dozen locks.
    for (int i = 0; i < 60; ++i) store_->set_int("Lock_" + std::to_string(i), i % 2);
  }
  ~TempStore() {
    store_.reset();
    std::filesystem::remove_all(dir_);
  }
  engine::SettingsStore& store() { return *store_; }

 private:
  std::filesystem::path dir_;
  engine::Log log_;
  std::unique_ptr<engine::SettingsStore> store_;
};

void BM_SetInt(benchmark::State& state) {
  TempStore temp;
  int32_t value = 0;
  for (auto _ : state) temp.store().set_int("HighsSore", ++value);
}
BENCHMARK(BM_SetInt);

void BM_SetString(benchmark::State& state) {
  TempStore temp;
  int64_t value = 0;
  for (auto _ : state) temp.store().set_string("StartDate", std::to_string(++value));
}
BENCHMARK(BM_SetString);

void BM_GetInt(benchmark::State& state) {
  TempStore temp;
  temp.store().set_int("HighsSore", 5);
  for (auto _ : state) benchmark::DoNotOptimize(temp.store().get_int("HighsSore"));
}
BENCHMARK(BM_GetInt);

void BM_Open(benchmark::State& state) {
  TempStore temp;
  engine::Log log;
  log.set_stderr(false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::SettingsStore::open(temp.store().file(), log));
  }
}
BENCHMARK(BM_Open);

}  // namespace
