// A descriptor and its pictures replace a feed's cache as one unit. A forked child applies one
// version after another and is killed at random moments; after each kill the next start's
// recovery must leave exactly one version, whole: its descriptor, each of its pictures and no
// other (an entry whose picture failed has none, never the previous app's).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "promo/descriptor/CacheApply.h"
#include "promo/descriptor/CrossPromoDescriptor.h"
#include "promo/descriptor/FeedCache.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using promo::CacheApply;
const promo::FeedNames& kFeed = promo::kSelfCrossPromoFeed;

// Version v lists 1 to 4 apps; the picture of entry v % count is refused by its server.
int count_of(int v) {
  return 1 + v % 4;
}
int refused_of(int v) {
  return v % count_of(v);
}
std::string descriptor_of(int v) {
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < count_of(v); ++i)
    list.push_back(
        {{"Id", "com.app" + std::to_string(i)},
         {"IconUrl", "http://127.0.0.1/v" + std::to_string(v) + "/" + std::to_string(i)}});
  return nlohmann::json{{"Version", v}, {"AppsList-Android", list}}.dump();
}
// Pictures large enough that writing them takes a while next to the rest.
std::string picture_of(int v, int i) {
  return "v" + std::to_string(v) + "-" + std::to_string(i) + std::string(64 << 10, 'p');
}

void apply(const fs::path& dir, int v) {
  CacheApply a(dir, kFeed);
  for (int i = 0; i < count_of(v); ++i)
    if (i != refused_of(v)) a.stage(i, picture_of(v, i));
  a.commit(descriptor_of(v), count_of(v));
}

// "" when the cache holds one version whole, else what is wrong; `version` gets that version.
std::string whole_version(const fs::path& dir, int& version) {
  engine::Log log;
  log.set_stderr(false);
  const auto desc =
      promo::parse_descriptor(kFeed, test::read_file(promo::settings_path(dir, kFeed)), "", log);
  if (!desc) return "the descriptor does not parse";
  version = desc->Version;
  for (int i = 0; i < 6; ++i) {
    const fs::path picture = promo::picture_path(dir, kFeed, i);
    const bool wanted = i < count_of(version) && i != refused_of(version);
    if (!wanted && fs::exists(picture))
      return "picture " + std::to_string(i) + " is there for version " + std::to_string(version);
    if (wanted && (!fs::exists(picture) || test::read_file(picture) != picture_of(version, i)))
      return "picture " + std::to_string(i) + " is not version " + std::to_string(version) + "'s";
  }
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.ends_with(".new") || name.ends_with(".apply"))
      return name + " is left after the recovery";
  }
  return {};
}

TEST(CacheApply, EveryKillDuringAppliesLeavesTheOldOrTheNewVersionWhole) {
  test::TempDir dir{"rw-cache-apply"};
  // An apply's time on this machine (flushes included) spreads the kills over about two of them.
  const auto started = std::chrono::steady_clock::now();
  for (int v = 1; v <= 5; ++v) apply(dir.path(), v);
  const auto span_us =
      std::max<int64_t>(200, 2 *
                                 std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - started)
                                     .count() /
                                 5);
  std::mt19937 random(19);
  int version = 5, moved_on = 0, recovered = 0;
  for (int kill_no = 0; kill_no < 100; ++kill_no) {
    SCOPED_TRACE("kill " + std::to_string(kill_no) + " after version " + std::to_string(version));
    const int from = version;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int v = from + 1;; ++v) apply(dir.path(), v);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % span_us));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // The next start.
    engine::Log log;
    log.set_stderr(false);
    recovered += fs::exists(CacheApply::journal_path(dir.path(), kFeed));
    CacheApply::recover(dir.path(), kFeed, log);
    const std::string problem = whole_version(dir.path(), version);
    ASSERT_EQ(problem, "");
    ASSERT_GE(version, from);
    moved_on += version > from;
  }
  // Kills landed before and after commits; how many finished a journal is for the record.
  EXPECT_GT(moved_on, 0) << "no kill came after a commit: the loop tested only the old version";
  EXPECT_LT(moved_on, 100) << "no kill came before a commit";
  RecordProperty("versions_moved_on", moved_on);
  RecordProperty("journals_finished_by_recovery", recovered);
}

// A new list of other apps: an entry whose picture failed shows none, never the picture the
// entry at its index had in the old list; pictures past the new list go.
TEST(CacheApply, AFailedPictureNeverLeavesThePreviousAppsPicture) {
  test::TempDir dir{"rw-cache-apply"};
  CacheApply old_version(dir.path(), kFeed);
  for (int i = 0; i < 3; ++i) old_version.stage(i, "old app " + std::to_string(i));
  ASSERT_TRUE(old_version.commit(descriptor_of(3), 3));
  CacheApply next(dir.path(), kFeed);
  next.stage(1, "new app 1");  // entry 0's download was refused
  ASSERT_TRUE(next.commit(descriptor_of(4), 2));
  EXPECT_FALSE(fs::exists(promo::picture_path(dir.path(), kFeed, 0)));
  EXPECT_EQ(test::read_file(promo::picture_path(dir.path(), kFeed, 1)), "new app 1");
  EXPECT_FALSE(fs::exists(promo::picture_path(dir.path(), kFeed, 2)));
  EXPECT_EQ(test::read_file(promo::settings_path(dir.path(), kFeed)), descriptor_of(4));
}

// The journal only ever names this feed's own pictures by index: one changed by hand or a
// damaged disk is dropped with a line, and the cache stays the old version.
TEST(CacheApply, AJournalThatDoesNotReadIsDroppedAndTheOldVersionStays) {
  test::TempDir dir{"rw-cache-apply"};
  apply(dir.path(), 5);
  CacheApply half(dir.path(), kFeed);
  half.stage(0, "staged");
  for (const std::string& journal :
       {std::string("{\"descriptor\": 1"), std::string(R"({"descriptor": "{}", "install": ["../x"],
                                                           "remove": []})")}) {
    dir.write(CacheApply::journal_path(dir.path(), kFeed).filename().string(), journal);
    engine::Log log;
    log.set_stderr(false);
    CacheApply::recover(dir.path(), kFeed, log);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("is unreadable"), std::string::npos) << log.lines()[0];
    int version = 0;
    EXPECT_EQ(whole_version(dir.path(), version), "");
    EXPECT_EQ(version, 5);
  }
}

}  // namespace
