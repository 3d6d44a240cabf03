// Analytics against a loopback collector: batches in order, nothing lost while the server is
// away or across a kill, one line per outage, and the switch that stops recording and upload.
#include "engine/platform/Analytics.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/engine/platform/HttpWait.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/LogLines.h"
#include "tests/support/LoopbackServer.h"

namespace engine {
namespace {

using testing::TempDir;

// Accepts batches, or answers 503 while `down` is set; keeps what it accepted.
class Collector {
 public:
  Collector() {
    server_.http().Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ++posts_;
      if (down_) {
        res.status = 503;
        return;
      }
      const auto events = nlohmann::json::parse(req.body).at("events");
      for (const auto& e : events) names_.push_back(e.at("name").get<std::string>());
      batches_.push_back(events.size());
      res.set_content("{}", "application/json");
    });
    server_.start();
  }
  std::string url() const { return server_.url("/events"); }
  void set_down(bool down) {
    std::lock_guard lock(mutex_);
    down_ = down;
  }
  std::vector<std::string> names() {
    std::lock_guard lock(mutex_);
    return names_;
  }
  std::vector<size_t> batches() {
    std::lock_guard lock(mutex_);
    return batches_;
  }
  int posts() {
    std::lock_guard lock(mutex_);
    return posts_;
  }

 private:
  std::mutex mutex_;
  bool down_ = false;
  int posts_ = 0;
  std::vector<std::string> names_;
  std::vector<size_t> batches_;
  test::LoopbackServer server_;
};

class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() { log_.set_stderr(false); }

  // A frame at `now` (which starts a batch when one is due), then frames until its answer is in.
  void settle(Analytics& a, double now) {
    http_.update();
    a.update(now);
    ASSERT_TRUE(testing::poll_until([&] { http_.update(); }, [&] { return !a.uploading(); }));
  }
  std::vector<std::string> numbered(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
  }

  Log log_;
  Http http_;
  Collector collector_;
  TempDir dir_;
};

TEST_F(AnalyticsTest, QueuedEventsGoOutInOrderedBatches) {
  Analytics a(log_);
  a.open_queue(dir_.path() / "analytics.db");
  for (const auto& name : numbered("e", 120)) a.log_event(name, {{"k", "v"}}, 1.5);
  EXPECT_EQ(a.queued(), 120);
  a.set_upload(&http_, collector_.url());
  for (int i = 0; i < 5 && a.queued() > 0; ++i) settle(a, 0);
  EXPECT_EQ(a.queued(), 0);
  EXPECT_EQ(collector_.names(), numbered("e", 120));
  EXPECT_EQ(collector_.batches(), (std::vector<size_t>{50, 50, 20}));
  EXPECT_EQ(a.events().size(), 120u);  // the dump's record keeps them all
}

TEST_F(AnalyticsTest, AnOutageKeepsEverythingRetriesWithBackoffAndLogsOnce) {
  collector_.set_down(true);
  Analytics a(log_);
  a.open_queue(dir_.path() / "analytics.db");
  a.set_upload(&http_, collector_.url());
  for (const auto& name : numbered("e", 3)) a.log_event(name, {});
  settle(a, 0);  // first try fails
  settle(a, 1);  // before the first retry: nothing sent
  EXPECT_EQ(collector_.posts(), 1);
  settle(a, Analytics::kFirstRetrySeconds);  // second try fails, next one twice as far
  settle(a, Analytics::kFirstRetrySeconds * 2);
  EXPECT_EQ(collector_.posts(), 2);
  EXPECT_EQ(a.queued(), 3);
  EXPECT_EQ(test::count_lines(log_, "events kept for a later try"), 1u);

  collector_.set_down(false);
  settle(a, Analytics::kFirstRetrySeconds * 3);
  EXPECT_EQ(a.queued(), 0);
  EXPECT_EQ(collector_.names(), numbered("e", 3));
  EXPECT_NE(log_.lines().back().find("works again"), std::string::npos);
}

TEST_F(AnalyticsTest, AQueueOpenedAfterTheFirstFrameKeepsEveryEventOfThatFrame) {
  const auto file = dir_.path() / "analytics.db";
  {
    Analytics earlier(log_);
    earlier.open_queue(file);
    earlier.log_event("earlier", {});
  }
  int64_t stored = 1;
  // Frames the run lasts: one ends before the file opens, so the game's end writes it.
  for (int frames : {1, 3}) {
    SCOPED_TRACE(frames);
    {
      Analytics a(log_);
      a.open_queue_after_first_frame(file);
      a.log_event("first" + std::to_string(frames), {});
      a.update(0);
      EXPECT_EQ(a.queued(), 1);  // in memory while the first frame is drawn
      for (int i = 1; i < frames; ++i) a.update(0);
      EXPECT_EQ(a.queued(), frames > 1 ? stored + 1 : 1);
    }
    Analytics next(log_);
    next.open_queue(file);
    EXPECT_EQ(next.queued(), ++stored);
  }
  // A run that logged nothing in its one frame leaves the file as it was.
  {
    Analytics quiet(log_);
    quiet.open_queue_after_first_frame(file);
    quiet.update(0);
  }
  Analytics last(log_);
  last.open_queue(file);
  last.set_upload(&http_, collector_.url());
  settle(last, 0);
  EXPECT_EQ(collector_.names(), (std::vector<std::string>{"earlier", "first1", "first3"}));
}

// Not a fixture test: the child is forked before the loopback server starts its threads, since a
// child forked while another thread holds an allocator lock can never allocate.
TEST(AnalyticsKill, EventsSurviveAKillAndGoOutFromTheNextRun) {
  TempDir dir;
  const auto file = dir.path() / "analytics.db";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log quiet;
    quiet.set_stderr(false);
    Analytics a(quiet);
    a.open_queue(file);
    for (const auto& name : {"killed0", "killed1", "killed2", "killed3"}) a.log_event(name, {});
    raise(SIGKILL);  // no destructor, no close
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  Log log;
  log.set_stderr(false);
  Http http;
  Collector collector;
  Analytics next(log);
  next.open_queue(file);
  EXPECT_EQ(next.queued(), 4);
  next.log_event("fresh", {});
  next.set_upload(&http, collector.url());
  http.update();
  next.update(0);
  ASSERT_TRUE(testing::poll_until([&] { http.update(); }, [&] { return !next.uploading(); }));
  EXPECT_EQ(collector.names(),
            (std::vector<std::string>{"killed0", "killed1", "killed2", "killed3", "fresh"}));
}

TEST_F(AnalyticsTest, EventsBeforeTheQueueFileOpensMoveIntoIt) {
  {
    Analytics a(log_);
    a.log_event("early", {});
    a.open_queue(dir_.path() / "analytics.db");
    a.log_event("late", {});
  }
  Analytics next(log_);
  next.open_queue(dir_.path() / "analytics.db");
  EXPECT_EQ(next.queued(), 2);
}

TEST_F(AnalyticsTest, SwitchedOffNothingIsRecordedQueuedOrSent) {
  {
    Analytics earlier(log_);
    earlier.open_queue(dir_.path() / "analytics.db");
    earlier.log_event("from an earlier run", {});
  }
  Analytics a(log_);
  a.set_enabled(false);
  a.open_queue(dir_.path() / "analytics.db");
  a.set_upload(&http_, collector_.url());
  a.log_event("ignored", {});
  for (int i = 0; i < 20; ++i) {
    http_.update();
    a.update(i);
  }
  EXPECT_TRUE(a.events().empty());
  EXPECT_EQ(a.queued(), 1);  // the earlier run's event waits for a run that may send it
  EXPECT_EQ(collector_.posts(), 0);
}

TEST_F(AnalyticsTest, AQueueFileThatCannotBeOpenedKeepsEventsForTheRun) {
  Analytics a(log_);
  a.open_queue(dir_.path() / "no-such-dir" / "analytics.db");
  a.log_event("kept", {});
  EXPECT_EQ(a.queued(), 1);
  EXPECT_NE(log_.lines().back().find("kept for this run only"), std::string::npos);
  a.set_upload(&http_, collector_.url());
  settle(a, 0);
  EXPECT_EQ(collector_.names(), std::vector<std::string>{"kept"});
}

// A queue file SQLite calls damaged goes aside with its bytes, as the settings store's does; the
// fresh queue then keeps this run's events for the next run (before, each run kept only its own).
TEST_F(AnalyticsTest, ADamagedQueueFileIsMovedAsideAndAFreshOneKeepsEvents) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> damage;
  };
  const std::vector<Case> cases = {
      {"not a database",
       [](const std::filesystem::path& f) {
         std::ofstream(f, std::ios::binary) << std::string(4096, 'x');
       }},
      {"a damaged page",
       [this](const std::filesystem::path& f) {
         {
           Analytics a(log_);
           a.open_queue(f);
           for (int i = 0; i < 200; ++i) a.log_event(std::string(200, 'e'), {});
         }
         std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
         io.seekp(4096);  // the table's pages, after the header page
         io << std::string(3 * 4096, '\xee');
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const auto file = dir.path() / "analytics.db";
    c.damage(file);
    std::ifstream before_in(file, std::ios::binary);
    const std::string before(std::istreambuf_iterator<char>(before_in), {});
    {
      Analytics a(log_);
      a.open_queue(file);
      a.log_event("kept", {});
      EXPECT_NE(log_.lines().back().find("is damaged; moved it to"), std::string::npos)
          << log_.lines().back();
    }
    std::ifstream aside_in(dir.path() / "analytics.db.damaged-1", std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(aside_in), {}) == before)
        << "the damaged file went aside unchanged";
    Analytics next(log_);
    next.open_queue(file);
    EXPECT_EQ(next.queued(), 1) << "the event of the run that found the damage was kept";
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A held run sends nothing, a restart before the consent keeps what was held, and the consent
// lets the earlier run's events and this run's go out, oldest first.
TEST_F(AnalyticsTest, HeldEventsWaitAcrossARestartAndGoOutOnceConsentIsGiven) {
  {
    Analytics first(log_);
    first.hold_until_consent();
    first.open_queue(dir_.path() / "analytics.db");
    first.set_upload(&http_, collector_.url());
    first.log_event("first run", {}, 0);
    for (int i = 0; i < 10; ++i) {
      http_.update();
      first.update(i);
    }
    EXPECT_EQ(collector_.posts(), 0) << "nothing before the consent";
    ASSERT_EQ(first.events().size(), 1u);
    EXPECT_FALSE(first.events()[0].released);
  }
  Analytics second(log_);
  second.hold_until_consent();
  second.open_queue(dir_.path() / "analytics.db");
  second.set_upload(&http_, collector_.url());
  second.log_event("second run", {}, 0.5);
  EXPECT_EQ(second.queued(), 2) << "the held event of the first run is still there";
  second.update(3);
  EXPECT_FALSE(second.uploading());
  second.consent_given(4);
  EXPECT_EQ(second.events()[0].released, 4.0);
  second.log_event("after", {}, 5);
  EXPECT_EQ(second.events()[1].released, 5.0);
  settle(second, 5);
  EXPECT_EQ(second.queued(), 0);
  EXPECT_EQ(collector_.names(), (std::vector<std::string>{"first run", "second run", "after"}));
}

}  // namespace
}  // namespace engine
