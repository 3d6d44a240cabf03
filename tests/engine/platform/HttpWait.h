// Waiting for HTTP results the way a frame loop would: update() polled until the request is
// handed back (at most 10 s, so a hang fails the test instead of stalling it).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/platform/Http.h"

namespace engine::testing {

// Polls `update` every millisecond until `done` holds; false after 10 s.
inline bool poll_until(const std::function<void()>& update, const std::function<bool()>& done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

inline HttpResponse wait_response(Http& http, const std::shared_ptr<HttpRequest>& request) {
  EXPECT_TRUE(poll_until([&] { http.update(); }, [&] { return request->is_done(); }))
      << "no answer from " << request->url();
  return request->response();
}

}  // namespace engine::testing
