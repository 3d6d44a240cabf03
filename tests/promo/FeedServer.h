// FeedServer: a publisher's feed server on 127.0.0.1 (port 0) for the promotion tests, with
// routes that can answer slowly, drip, fail or redirect; and a helper that steps a headless
// game until a condition holds, giving the network workers wall-clock time between frames.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/LoopbackServer.h"
#include "tests/support/TestGame.h"

namespace test {

class FeedServer {
 public:
  struct Route {
    int status = 200;
    std::string body{};
    std::string type = "application/json";
    int delay_ms = 0;        // before the answer
    int drip_ms = 0;         // between bytes of the body
    std::string location{};  // a redirect target
  };

  FeedServer() {
    server_.http().Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      Route r;
      {
        std::lock_guard lock(mutex_);
        ++hits_[req.path];
        auto it = routes_.find(req.path);
        if (it == routes_.end()) {
          res.status = 404;
          return;
        }
        r = it->second;
      }
      if (r.delay_ms) std::this_thread::sleep_for(std::chrono::milliseconds(r.delay_ms));
      res.status = r.status;
      if (!r.location.empty()) res.set_header("Location", r.location);
      if (r.drip_ms) {
        auto body = std::make_shared<std::string>(r.body);
        const int drip = r.drip_ms;
        res.set_content_provider(
            body->size(), r.type,
            [this, body, drip](size_t offset, size_t, httplib::DataSink& sink) {
              if (stopping_) return false;
              std::this_thread::sleep_for(std::chrono::milliseconds(drip));
              sink.write(body->data() + offset, 1);
              return true;
            });
        return;
      }
      res.set_content(r.body, r.type);
    });
    server_.start();
  }
  ~FeedServer() {
    stopping_ = true;  // a dripping body ends before the server waits for it
    server_.stop();
  }

  void serve(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
  }
  void serve(const std::string& path, const std::string& body,
             const std::string& type = "application/json") {
    serve(path, Route{.body = body, .type = type});
  }
  void remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    routes_.erase(path);
  }
  int hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
  }
  std::string url(const std::string& path) const { return server_.url(path); }

 private:
  LoopbackServer server_;
  std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> hits_;
  std::atomic<bool> stopping_{false};
};

// Steps frames (1/60 s each) until `done` holds or `max_frames` have run; sleeps a little per
// frame so the workers get wall-clock time. True when `done` held.
inline bool step_until(TestGame& t, const std::function<bool()>& done, int max_frames = 600) {
  for (int i = 0; i < max_frames; ++i) {
    if (done()) return true;
    t.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

}  // namespace test
