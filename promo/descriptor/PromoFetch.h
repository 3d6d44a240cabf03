// The promotion feeds' one access to the network: descriptors as text, pictures as bytes, each
// an operation a routine awaits (`co_await engine::wait_for(op)`), through the engine's HTTP
// client and finished on the main thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/time/AsyncOperation.h"

namespace engine {
class Game;
}

namespace promo {

// What a feed logs after its tag when it has no descriptor address. That is the shipped
// configuration, in which every feed shows its cache and requests nothing: information, not an
// error.
inline constexpr std::string_view kCacheOnly = ": cache only (no descriptor address configured)";

struct FetchResult {
  bool ok = false;    // a 2xx answer whose body arrived whole
  int status = 0;     // the HTTP status, 0 when none came
  std::string body;   // the body (text or picture bytes)
  std::string error;  // why it failed, for the log: "HTTP 404", "Timeout was reached", ...
};

// One request. `is_done()` turns true on the main thread when the answer is handed over;
// `result()` may be read from then on.
class FetchOperation : public engine::AsyncOperation {
 public:
  bool is_done() const override { return done_; }
  const FetchResult& result() const { return result_; }
  void finish(FetchResult r);

 private:
  FetchResult result_;
  bool done_ = false;
};

// The feeds' own body caps. Timeouts and redirects are the engine's one HTTP policy (the
// configured defaults of game.http()), as for every other request.
struct FetchLimits {
  std::size_t max_text_bytes = 1 << 20;  // a descriptor is a few kilobytes
};

// GET `url` for its text; http and https only, redirects limited, the body capped.
std::shared_ptr<FetchOperation> fetch_text(engine::Game& game, const std::string& url);
// The same for bytes, with the caller's cap on the body.
std::shared_ptr<FetchOperation> fetch_bytes(engine::Game& game, const std::string& url,
                                            std::size_t max_bytes);

// The feeds' limits and requests in flight. A headless run simulates 1/60 s a frame as fast as
// the machine goes; while a feed's requests are in flight it paces its frames at real time, so
// the simulated clock cannot outrun a loopback download (a frame never waits longer than 1/60 s).
class PromoFetcher : public engine::Subsystem {
 public:
  static constexpr engine::ServiceInfo kService{"promo::PromoFetcher",
                                                "promo::PromoFetcher::of(game)"};

  explicit PromoFetcher(engine::Game& game) : game_(game) {}
  FetchLimits& limits() { return limits_; }
  std::shared_ptr<FetchOperation> get(const std::string& url, std::size_t max_bytes);
  void end_of_frame() override;
  std::size_t in_flight() const;

  // The one fetcher of `game`, added on first use.
  static PromoFetcher& of(engine::Game& game);

 private:
  engine::Game& game_;
  FetchLimits limits_;
  std::vector<std::shared_ptr<FetchOperation>> in_flight_;
  std::chrono::steady_clock::time_point last_frame_ = std::chrono::steady_clock::now();
};

}  // namespace promo
