// The HTTP client against a real server on 127.0.0.1: answers, failures and every bound
// (timeouts, size cap, redirects, schemes), and results arriving only through update().
#include "engine/platform/Http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/engine/platform/HttpWait.h"
#include "tests/support/LoopbackServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing::wait_response;

// Sends `count` bytes of "x", one every `gap`, with no length announced.
void drip(httplib::Response& res, int count, std::chrono::milliseconds gap) {
  // The provider is called again and again until it reports the end, so each call sends one byte
  // and the total time is about count times gap.
  res.set_chunked_content_provider("text/plain",
                                   [count, gap](size_t sent, httplib::DataSink& sink) {
                                     // `sent` is the offset reached so far, which equals the
                                     // number of bytes written because each write is one byte
                                     // long.
                                     if (static_cast<int>(sent) >= count) {
                                       sink.done();
                                       return true;
                                     }
                                     std::this_thread::sleep_for(gap);
                                     return sink.write("x", 1);
                                   });
}

// Runs a real server and a client with tight limits. Routes are added before the server starts,
// and each one is built to meet or break one of the limits set at the end of SetUp.
class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server_.http();
    s.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such thing", "text/plain");
    });
    s.Get("/fail", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // Far beyond the 600 ms total limit, so the client has to give up before this answer exists.
      std::this_thread::sleep_for(1500ms);
      res.set_content("late", "text/plain");
    });
    // 40 bytes at 50 ms each take about 2 seconds. No single gap is long, so only a limit on the
    // whole transfer can stop it.
    s.Get("/drip", [](const httplib::Request&, httplib::Response& res) { drip(res, 40, 50ms); });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      // The length is announced here, five times the cap of 1000 bytes.
      res.set_content(std::string(5000, 'b'), "text/plain");
    });
    s.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      // No length is announced, so the client can find the excess only by counting what arrives:
      // two blocks make exactly 1000 bytes and the third goes over.
      res.set_chunked_content_provider("text/plain", [](size_t sent, httplib::DataSink& sink) {
        if (sent >= 5000) {
          sink.done();
          return true;
        }
        return sink.write(std::string(500, 'c').data(), 500);
      });
    });
    // Redirects to itself without end, so only the redirect limit stops it.
    s.Get("/loop",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    s.Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      // Returns the content type and the body joined by a bar, so one comparison checks both.
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    server_.start();
    HttpOptions limits;
    limits.connect_timeout_ms = 1000;
    limits.total_timeout_ms = 600;
    limits.max_body_bytes = 1000;
    limits.max_redirects = 3;
    http_.set_defaults(limits);
  }

  // Declared before the client, so it is destroyed after it and the server outlives any transfer
  // still running.
  test::LoopbackServer server_;
  Http http_;
};

TEST_F(HttpTest, AnswersAndFailuresTable) {
  struct Case {
    const char* path;
    int status;
    bool ok;
    const char* body;
    const char* error;  // part of the error text; "" for none
  } cases[] = {
      {"/ok", 200, true, "hello", ""},
      {"/hop", 200, true, "hello", ""},  // a redirect within the limit is followed
      {"/missing", 404, false, "no such thing", ""},
      {"/fail", 500, false, "", ""},
      {"/slow", 0, false, "", "timed out"},
      {"/drip", 200, false, "", "timed out"},  // each byte in time, the whole too slow
      {"/big", 200, false, "", "larger than 1000 bytes"},
      {"/big-chunked", 200, false, "", "larger than 1000 bytes"},
      {"/loop", 302, false, "", "more than 3 redirects"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const HttpResponse r = wait_response(http_, http_.get(server_.url(c.path)));
    EXPECT_EQ(r.ok(), c.ok);
    // A status of 0 in the table means that no answer came, and the status is then left unchecked.
    if (c.status) {
      EXPECT_EQ(r.status, c.status);
    }
    // For the timed-out and oversized cases this expects an empty body: the part that did arrive
    // is not handed over.
    EXPECT_EQ(r.body, c.body);
    if (*c.error) {
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    } else {
      EXPECT_EQ(r.error, "");
    }
    // failure() also covers plain HTTP errors: a 404 has an empty error, yet its failure text must
    // not be empty.
    EXPECT_EQ(r.failure().empty(), c.ok);
  }
}

TEST_F(HttpTest, OnlyHttpAndHttpsAreFetchedEvenThroughARedirect) {
  // Besides foreign schemes, the list holds addresses with no host, an empty one and one with a
  // space. A refusal comes back as a normal response, so the same wait works for it.
  for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "http://", "",
                                "http:///etc/passwd", "http://127.0.0.1/a b"}) {
    SCOPED_TRACE(url);
    const HttpResponse r = wait_response(http_, http_.get(url));
    EXPECT_NE(r.error.find("refused"), std::string::npos) << r.error;
  }
  // The first address is allowed and only the redirect target is not, so the scheme has to be
  // checked on each hop. The error's wording is left open here.
  const HttpResponse r = wait_response(http_, http_.get(server_.url("/to-file")));
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error, "");
  EXPECT_EQ(r.body, "");
}

TEST_F(HttpTest, PostSendsItsBodyAndContentType) {
  const HttpResponse r =
      wait_response(http_, http_.post(server_.url("/echo"), R"({"a":1})", "application/json"));
  ASSERT_TRUE(r.ok()) << r.failure();
  EXPECT_EQ(r.body, R"(application/json|{"a":1})");
}

TEST_F(HttpTest, CallbacksRunOnlyInsideUpdateOnTheCallingThread) {
  std::thread::id ran_on;
  int calls = 0;
  auto request = http_.get(server_.url("/ok"), [&](const HttpResponse& r) {
    ran_on = std::this_thread::get_id();
    ++calls;
    EXPECT_EQ(r.body, "hello");
  });
  // The transfer finishes on the worker, but nothing is handed over until update().
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(request->is_done());
  EXPECT_EQ(calls, 0);
  wait_response(http_, request);
  EXPECT_EQ(calls, 1);
  // Being called during the wait is not enough: the callback must run on the test's own thread,
  // not on the one doing the transfer.
  EXPECT_EQ(ran_on, std::this_thread::get_id());
  EXPECT_EQ(http_.pending(), 0u);
}

TEST_F(HttpTest, ASlowRequestDoesNotHoldBackAFastOne) {
  auto slow = http_.get(server_.url("/slow"));
  const auto begin = std::chrono::steady_clock::now();
  const HttpResponse fast = wait_response(http_, http_.get(server_.url("/ok")));
  EXPECT_TRUE(fast.ok());
  // 400 ms lies below the 600 ms at which the slow request times out. Had the fast one queued
  // behind it, it could not finish within this bound.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 400ms);
  EXPECT_FALSE(slow->is_done());
  // Lets the slow request run into its timeout, so that nothing is in flight when the test ends.
  wait_response(http_, slow);
}

TEST_F(HttpTest, ACallbackThatThrowsGoesToTheErrorHandler) {
  std::string where;
  http_.set_error_handler([&](const std::string& w, std::exception_ptr) { where = w; });
  int later = 0;
  // A throwing callback must neither keep its own request from becoming done, or the wait below
  // would fail, nor stop the callback of the request after it.
  auto bad =
      http_.get(server_.url("/ok"), [](const HttpResponse&) { throw std::runtime_error("x"); });
  auto good = http_.get(server_.url("/ok"), [&](const HttpResponse&) { ++later; });
  wait_response(http_, bad);
  wait_response(http_, good);
  // The handler is told which request failed by its method and full address.
  EXPECT_EQ(where, "HTTP GET " + server_.url("/ok"));
  EXPECT_EQ(later, 1);
}

// Uses its own client with default limits, so the fixture's 600 ms timeout plays no part in how
// soon the destructor returns.
TEST(HttpShutdown, DestroyingTheClientWithARequestInFlightReturnsPromptly) {
  test::LoopbackServer server;
  server.http().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(800ms);
    res.set_content("late", "text/plain");
  });
  server.start();
  const auto begin = std::chrono::steady_clock::now();
  {
    Http http;
    int calls = 0;
    http.get(server.url("/slow"), [&](const HttpResponse&) { ++calls; });
    // Gives the request time to get under way before the client is destroyed.
    std::this_thread::sleep_for(50ms);
  }
  // The server sleeps for 800 ms, so a destructor that waited for the answer would miss this
  // bound. The 50 ms pause above is included in the time.
  EXPECT_LT(std::chrono::steady_clock::now() - begin, 500ms);
}

}  // namespace
}  // namespace engine
