// Durability across a killed process. A child buys lock after lock as Level_Lock does and
// reports each purchase after its batch has committed; after every SIGKILL the store must pass
// its integrity check, hold every reported purchase, and never show coins taken without their
// unlock or an unlock without its coins. A second copy is refused while the writer runs.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>

#include "engine/platform/SettingsStore.h"
#include "tests/engine/platform/CrashPurchase.h"
#include "tests/engine/platform/TempDir.h"

extern char** environ;

namespace engine {
namespace {

using testing::kPrice;
using testing::kStartBalance;

// A writer process with its stdout on a pipe.
class Writer {
 public:
  Writer(const std::filesystem::path& file, const char* mode) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const std::string program = RW_SETTINGS_CRASH_WRITER;
    const std::string path = file.string();
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(path.c_str()),
                    const_cast<char*>(mode), nullptr};
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    fd_ = fds[0];
    if (spawned != 0) {
      close(fd_);
      throw std::runtime_error("cannot start " + program);
    }
  }
  ~Writer() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      wait();
    }
    close(fd_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Reads what is there within `timeout_ms`; false at the end of the output.
  bool read_some(int timeout_ms) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<size_t>(n));
    return true;
  }
  // Until the first complete line, for at most ten seconds (a loaded machine starts slowly).
  void wait_for_line() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (output_.find('\n') == std::string::npos && std::chrono::steady_clock::now() < limit)
      read_some(10);
  }
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }
  void kill_now() { kill(pid_, SIGKILL); }
  const std::string& output() const { return output_; }

  // The last complete line as a number, or -1.
  int64_t last_number() const {
    const size_t end = output_.rfind('\n');
    if (end == std::string::npos) return -1;
    const size_t before = end == 0 ? std::string::npos : output_.rfind('\n', end - 1);
    const size_t begin = before == std::string::npos ? 0 : before + 1;
    return std::stoll(output_.substr(begin, end - begin));
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string output_;
};

std::string integrity(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string result;
  sqlite3_exec(
      db, "PRAGMA integrity_check",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += values[0] ? values[0] : "";
        return 0;
      },
      &result, nullptr);
  sqlite3_close(db);
  return result;
}

TEST(SettingsCrashTest, KilledBuyerNeverLosesAReportedPurchaseNorHalfOfOne) {
  ::engine::testing::TempDir dir;
  const auto file = dir / "settings.db";
  {
    Log log;
    auto store = SettingsStore::open(file, log);
    ASSERT_TRUE(store->set_int("HighsSore", kStartBalance));
  }
  constexpr int kRounds = 200;
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> run_for_us(0, 8000);

  int32_t stored = 0;  // purchases in the file after the previous round
  int rounds_with_output = 0;
  for (int i = 0; i < kRounds; ++i) {
    const int run_for = run_for_us(random);
    SCOPED_TRACE("round " + std::to_string(i) + ", killed after " + std::to_string(run_for) +
                 " us");
    int64_t reported = -1;
    {
      Writer writer(file, "buy");
      writer.wait_for_line();
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(run_for);
      // Keep the pipe drained so the child never blocks on a full pipe instead of writing.
      while (std::chrono::steady_clock::now() < deadline) writer.read_some(0);
      writer.kill_now();
      while (writer.read_some(1000)) {
      }
      const int status = writer.wait();
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
          << "the writer stopped on its own with status " << status;
      reported = writer.last_number();
    }
    if (reported >= 0) {
      ASSERT_GE(reported, stored) << "the writer must continue from the stored purchases";
      ++rounds_with_output;
    }

    Log log;
    log.set_stderr(false);
    auto store = SettingsStore::open(file, log);
    ASSERT_TRUE(log.lines().empty()) << log.lines().front();
    ASSERT_EQ(integrity(file), "ok");
    const int32_t balance = store->get_int("HighsSore", -1);
    ASSERT_EQ((kStartBalance - balance) % kPrice, 0) << "balance " << balance;
    const int32_t bought = (kStartBalance - balance) / kPrice;
    // Every reported purchase is stored; the one after it may or may not have committed.
    ASSERT_GE(bought, reported + 1);
    ASSERT_LE(bought, std::max<int64_t>(reported + 2, stored));
    ASSERT_GE(bought, stored);
    // Exactly the purchases the coins paid for are unlocked.
    int32_t unlocked = 0;
    for (const auto& e : store->entries()) {
      if (e.key.rfind("Lock_", 0) != 0) continue;
      ASSERT_TRUE(e.is_int && e.int_value == 1) << e.key;
      ASSERT_LT(std::stoi(e.key.substr(5)), bought) << e.key << " unlocked without its coins";
      ++unlocked;
    }
    ASSERT_EQ(unlocked, bought) << "coins taken without their unlock";
    stored = bought;
  }
  EXPECT_EQ(rounds_with_output, kRounds) << "every kill should land after some purchases";
  RecordProperty("purchases", stored);
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.db.damaged-1"));
}

TEST(SettingsCrashTest, ASecondCopyIsRefusedWhileTheFirstRuns) {
  ::engine::testing::TempDir dir;
  const auto file = dir / "settings.db";
  {
    Writer first(file, "buy");
    first.wait_for_line();
    ASSERT_FALSE(first.output().empty());
    Log log;
    log.set_stderr(false);
    try {
      SettingsStore::open(file, log);
      FAIL() << "a second copy opened the store";
    } catch (const AnotherCopyRunning& e) {
      EXPECT_NE(std::string(e.what()).find("another copy of the game is running"),
                std::string::npos)
          << e.what();
      EXPECT_NE(std::string(e.what()).find(dir.path().string()), std::string::npos) << e.what();
    }
  }
  // The killed writer's lock went with it.
  Log log;
  log.set_stderr(false);
  auto store = SettingsStore::open(file, log);
  EXPECT_GT(store->get_int("Lock_0"), 0);

  // And the other way round: while this process holds the store, a second process is refused;
  // once it is closed, one is let in.
  {
    Writer second(file, "open");
    while (second.read_some(5000)) {
    }
    EXPECT_EQ(WEXITSTATUS(second.wait()), 2);
    EXPECT_NE(second.output().find("refused: "), std::string::npos) << second.output();
  }
  {
    // Another store of this process on the same directory shares the lock.
    auto again = SettingsStore::open(file, log);
    EXPECT_EQ(again->get_int("Lock_0"), store->get_int("Lock_0"));
  }
  store.reset();
  Writer third(file, "open");
  while (third.read_some(5000)) {
  }
  EXPECT_EQ(WEXITSTATUS(third.wait()), 0) << third.output();
  EXPECT_EQ(third.output(), "opened\n");
}

}  // namespace
}  // namespace engine
