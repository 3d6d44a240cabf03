// Remote configuration fetched from a loopback server and from files: good values are used and
// kept for an offline start; every kind of bad answer leaves the kept values or the defaults in
// place with exactly one log line.
#include "engine/platform/RemoteConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/engine/platform/HttpWait.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/LogLines.h"
#include "tests/support/LoopbackServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;

// Runs RemoteConfig against a loopback server that has one route for each kind of answer, good or
// bad. A test points an instance at a cache file, fetches a route through http_, and then compares
// the source, the values and the number of log lines. The fetch helper returns once the answer has
// been handed over, so the checks can follow it directly. log_ is shared by all instances in a
// test, so counts are taken either over the whole test or against an earlier size.
class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_.set_stderr(false);
    auto& s = server_.http();
    auto serve = [&s](const char* path, int status, std::string body) {
      // The handler runs long after serve() has returned, so it holds its own copies of status and
      // body.
      s.Get(path, [status, body](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(body, "application/json");
      });
    };
    serve("/good", 200, R"({"showAds": true, "adCounter": 3, "bannerUnit": "b-1"})");
    serve("/missing", 404, "{}");
    serve("/fail", 500, "{}");
    serve("/invalid", 200, R"({"showAds": tru)");
    serve("/array", 200, "[1, 2]");
    serve("/nested", 200, R"({"a": {"b": 1}})");
    // The 3000 characters of padding exceed the 1000 bytes allowed below.
    serve("/big", 200, R"({"pad": ")" + std::string(3000, 'x') + R"("})");
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // Three times the total timeout of 400 ms, so the client has given up before the answer is
      // sent.
      std::this_thread::sleep_for(1200ms);
      res.set_content("{}", "application/json");
    });
    s.Get("/drip", [](const httplib::Request&, httplib::Response& res) {
      // One space every 40 ms, thirty times, takes about 1200 ms. Data keeps arriving, so a limit
      // on silence alone would not end this; the total timeout has to.
      res.set_chunked_content_provider("application/json",
                                       [](size_t sent, httplib::DataSink& sink) {
                                         if (sent >= 30) {
                                           sink.done();
                                           return true;
                                         }
                                         std::this_thread::sleep_for(40ms);
                                         return sink.write(" ", 1);
                                       });
    });
    // The route redirects to itself, so only a limit in the client can end the request.
    s.Get("/loop",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.start();
    HttpOptions limits;
    limits.total_timeout_ms = 400;
    limits.max_body_bytes = 1000;
    http_.set_defaults(limits);
  }

  // Fetches `path` into `rc` and hands the answer over.
  void fetch(RemoteConfig& rc, const std::string& path) {
    testing::wait_response(http_, rc.fetch(http_, server_.url(path)));
  }
  size_t lines_naming(const std::string& text) const { return test::count_lines(log_, text); }

  Log log_;
  test::LoopbackServer server_;
  Http http_;
  TempDir dir_;
};

TEST_F(RemoteConfigTest, AGoodAnswerIsUsedAndKeptForAnOfflineStart) {
  {
    RemoteConfig rc(log_);
    rc.use_cache(dir_.path() / "remote-config.json");
    // Naming a cache file that does not exist yet is no error and leaves the defaults in use.
    EXPECT_EQ(rc.source(), RemoteConfig::Source::Defaults);
    EXPECT_EQ(rc.get_int("adCounter", 7), 7);
    fetch(rc, "/good");
    EXPECT_EQ(rc.source(), RemoteConfig::Source::Fetched);
    EXPECT_EQ(rc.get_int("adCounter", 7), 3);
  }
  server_.stop();  // offline from here
  RemoteConfig next(log_);
  next.use_cache(dir_.path() / "remote-config.json");
  EXPECT_EQ(next.source(), RemoteConfig::Source::Cache);
  // The fallbacks differ from the served values, so these results can only come from the kept
  // file.
  EXPECT_TRUE(next.get_bool("showAds", false));
  EXPECT_EQ(next.get_string("bannerUnit", ""), "b-1");
  fetch(next, "/good");  // refused: nobody listens
  EXPECT_EQ(next.get_int("adCounter", 7), 3);
  EXPECT_EQ(lines_naming("keeping the values in use"), 1u);
}

TEST_F(RemoteConfigTest, EveryBadAnswerKeepsWhatWasThereWithOneLine) {
  const char* bad[] = {"/missing", "/fail", "/invalid", "/array", "/nested",
                       "/big",     "/slow", "/drip",    "/loop"};
  // Nine routes, each tried without and with a kept file, as the log line and the surviving value
  // differ between the two.
  for (const bool with_cache : {false, true}) {
    for (const char* path : bad) {
      SCOPED_TRACE(std::string(path) + (with_cache ? " with kept values" : " with defaults"));
      // A new directory for each round, so that no kept file carries over into the next.
      const TempDir dir;
      const auto cache = dir.path() / "remote-config.json";
      if (with_cache) testing::write_file(cache, R"({"adCounter": 5})");
      RemoteConfig rc(log_);
      rc.use_cache(cache);
      const size_t before = log_.lines().size();
      fetch(rc, path);
      ASSERT_EQ(log_.lines().size(), before + 1);
      const std::string& line = log_.lines().back();
      EXPECT_NE(line.find(server_.url(path)), std::string::npos) << line;
      EXPECT_NE(line.find(with_cache ? "keeping the values in use" : "using the defaults"),
                std::string::npos)
          << line;
      // The kept 5 survives, or the caller's fallback 9 is returned; a value from the bad answer
      // would be neither.
      EXPECT_EQ(rc.get_int("adCounter", 9), with_cache ? 5 : 9);
      // The kept file is untouched by a bad answer.
      if (with_cache) {
        EXPECT_EQ(testing::read_file(cache), R"({"adCounter": 5})");
      } else {
        // Nor may a bad answer create a file, which the next start would take for kept values.
        EXPECT_FALSE(std::filesystem::exists(cache));
      }
    }
  }
}

TEST_F(RemoteConfigTest, ADamagedKeptFileGivesTheDefaultsAndOneLine) {
  const auto cache = dir_.write("remote-config.json", "{\"adCounter\": ");
  RemoteConfig rc(log_);
  rc.use_cache(cache);
  // The cut-off JSON must not count as a cache, even though the file exists.
  EXPECT_EQ(rc.source(), RemoteConfig::Source::Defaults);
  EXPECT_EQ(rc.get_int("adCounter", 9), 9);
  EXPECT_EQ(lines_naming("the kept values are ignored"), 1u);
}

TEST_F(RemoteConfigTest, LocalFilesAreReadAtOnce) {
  RemoteConfig rc(log_);
  // A source that is a plain path is read inside start(), so the value is there on the next line
  // without waiting on http_.
  rc.set_source(dir_.write("rc.json", R"({"adCounter": 4})").string());
  rc.start(http_);
  EXPECT_EQ(rc.get_int("adCounter", 0), 4);
  // An absent file and a malformed one both return false, leave the 4 in place and add one line
  // each.
  EXPECT_FALSE(rc.load_file(dir_.path() / "absent.json"));
  EXPECT_FALSE(rc.load_file(dir_.write("bad.json", "[")));
  EXPECT_EQ(rc.get_int("adCounter", 0), 4);
  EXPECT_EQ(lines_naming("keeping the values in use"), 2u);
}

TEST_F(RemoteConfigTest, AValueOfTheWrongKindGivesTheDefaultAndOneLinePerKey) {
  RemoteConfig rc(log_);
  // The object itself is valid, so apply() accepts it; the kind of a value is checked only when it
  // is read. 5000000000 is a whole number but does not fit in 32 bits.
  ASSERT_TRUE(rc.apply(R"({"n": "3", "b": 1, "s": 2, "big": 5000000000})", "test"));
  struct Case {
    const char* key;
    std::function<bool()> gives_default;
  } cases[] = {
      {"n", [&] { return rc.get_int("n", 7) == 7; }},
      {"b", [&] { return rc.get_bool("b", true); }},
      {"s", [&] { return rc.get_string("s", "d") == "d"; }},
      {"big", [&] { return rc.get_int("big", 7) == 7; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(c.gives_default());
    // The second read must give the default again without adding a line, which the count of one
    // below confirms.
    EXPECT_TRUE(c.gives_default());
    EXPECT_EQ(lines_naming(std::string("\"") + c.key + "\" is not"), 1u);
  }
}

}  // namespace
}  // namespace engine
