// What the settings store's safety costs: the full integrity check at open (against the quick
// check it replaced), a whole open, and a purchase batch against a single write. Stores of the
// size the game keeps (about 60 keys) and far larger, each check on a fresh connection as at
// start-up.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/SettingsStore.h"

namespace {

class TempStore {
 public:
  explicit TempStore(int keys) {
    std::string pattern = (std::filesystem::temp_directory_path() / "rw-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    log_.set_stderr(false);
    store_ = engine::SettingsStore::open(file(), log_);
    engine::SettingsStore::Batch batch;
    for (int i = 0; i < keys; ++i) batch.set_int("Lock_" + std::to_string(i), 1);
    batch.set_string("StartDate", "638000000000000000");
    if (!store_->commit(batch)) std::abort();
  }
  ~TempStore() {
    store_.reset();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path file() const { return dir_ / "settings.db"; }
  engine::SettingsStore& store() { return *store_; }
  engine::Log& log() { return log_; }

 private:
  std::filesystem::path dir_;
  engine::Log log_;
  std::unique_ptr<engine::SettingsStore> store_;
};

void run_check(benchmark::State& state, const char* pragma) {
  TempStore temp(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(temp.file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    int rows = 0;
    sqlite3_exec(
        db, pragma, [](void* n, int, char**, char**) { return ++*static_cast<int*>(n), 0; }, &rows,
        nullptr);
    sqlite3_close(db);
    benchmark::DoNotOptimize(rows);
  }
}

void BM_IntegrityCheck(benchmark::State& state) {
  run_check(state, "PRAGMA integrity_check");
}
BENCHMARK(BM_IntegrityCheck)
    ->Arg(60)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

void BM_QuickCheck(benchmark::State& state) {
  run_check(state, "PRAGMA quick_check");
}
BENCHMARK(BM_QuickCheck)
    ->Arg(60)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// The whole open: directory lock, integrity check, loading the mirror, preparing statements.
void BM_OpenStore(benchmark::State& state) {
  TempStore temp(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine::SettingsStore::open(temp.file(), temp.log()));
  }
}
BENCHMARK(BM_OpenStore)->Arg(60)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A coin lock's purchase (unlock and balance in one transaction) against one plain write.
void BM_PurchaseBatch(benchmark::State& state) {
  TempStore temp(60);
  int32_t balance = 1'000'000'000;
  int n = 0;
  for (auto _ : state) {
    const bool stored = temp.store().commit(engine::SettingsStore::Batch()
                                                .set_int("Lock_" + std::to_string(++n % 60), 1)
                                                .set_int("HighsSore", --balance));
    benchmark::DoNotOptimize(stored);
  }
}
BENCHMARK(BM_PurchaseBatch);

void BM_SingleWrite(benchmark::State& state) {
  TempStore temp(60);
  int32_t balance = 0;
  for (auto _ : state) benchmark::DoNotOptimize(temp.store().set_int("HighsSore", ++balance));
}
BENCHMARK(BM_SingleWrite);

}  // namespace
