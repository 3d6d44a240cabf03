// Durability across a killed process: a child writes increasing values and reports each one
// after the write returns; after every SIGKILL the store must open cleanly and hold at least the
// last value the child reported.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "engine/platform/SettingsStore.h"
#include "tests/engine/platform/TempDir.h"

extern char** environ;

namespace engine {
namespace {

struct Round {
  int64_t last_printed = -1;  // -1: the child was killed before it reported anything
  int status = 0;
};

// Waits for the child's first report (so the kill lands among writes even on a loaded machine),
// reads its output for `run_for` more, kills it, then drains what it had already written.
Round run_and_kill(const std::filesystem::path& file, std::chrono::microseconds run_for) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  const std::string program = RW_SETTINGS_CRASH_WRITER;
  const std::string path = file.string();
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    throw std::runtime_error("cannot start " + program);
  }

  std::string output;
  auto read_some = [&](int timeout_ms) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) return false;
    output.append(buffer, static_cast<size_t>(n));
    return true;
  };
  const auto first_report_limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (output.find('\n') == std::string::npos &&
         std::chrono::steady_clock::now() < first_report_limit)
    read_some(10);
  const auto deadline = std::chrono::steady_clock::now() + run_for;
  while (std::chrono::steady_clock::now() < deadline) {
    // Keep the pipe drained so the child never blocks on a full pipe instead of writing.
    read_some(0);
  }
  kill(pid, SIGKILL);
  while (read_some(1000)) {
  }
  close(fds[0]);
  Round round;
  waitpid(pid, &round.status, 0);

  const size_t end = output.rfind('\n');
  if (end != std::string::npos) {
    output.resize(end);
    const size_t begin = output.rfind('\n');
    round.last_printed = std::stoll(output.substr(begin == std::string::npos ? 0 : begin + 1));
  }
  return round;
}

TEST(SettingsCrashTest, KilledWriterNeverLosesAReportedValue) {
  testing::TempDir dir;
  const auto file = dir / "settings.db";
  constexpr int kRounds = 40;
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> run_for_us(0, 40000);

  int64_t reported = 0;
  int rounds_with_output = 0;
  for (int i = 0; i < kRounds; ++i) {
    const int run_for = run_for_us(random);
    SCOPED_TRACE("round " + std::to_string(i) + ", killed after " + std::to_string(run_for) +
                 " us");
    const Round round = run_and_kill(file, std::chrono::microseconds(run_for));
    ASSERT_TRUE(WIFSIGNALED(round.status) && WTERMSIG(round.status) == SIGKILL)
        << "the writer stopped on its own with status " << round.status;
    if (round.last_printed >= 0) {
      ASSERT_GT(round.last_printed, reported) << "the writer must continue from the stored value";
      reported = round.last_printed;
      ++rounds_with_output;
    }

    Log log;
    log.set_stderr(false);
    auto store = SettingsStore::open(file, log);
    const int32_t stored = store->get_int("counter", -1);
    // The write after the last report may or may not have committed before the kill.
    EXPECT_GE(stored, reported);
    EXPECT_LE(stored, reported + 1);
    reported = std::max<int64_t>(reported, stored);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  }
  EXPECT_EQ(rounds_with_output, kRounds) << "every kill should land after some writes";
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.db.damaged-1"));
}

}  // namespace
}  // namespace engine
