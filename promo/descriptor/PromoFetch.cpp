/*
 * Turns a URL into an operation that a routine can wait for and later read. fetch_text() and
 * fetch_bytes() differ only in the body cap they pass to PromoFetcher::get(), which either
 * finishes the operation at once with a refusal or sends the request and finishes it from the HTTP
 * callback. The fetcher keeps the sent operations in a list that end_of_frame() prunes and uses to
 * pace headless runs.
 */
#include "promo/descriptor/PromoFetch.h"

#include <algorithm>
#include <thread>

#include "engine/core/Game.h"
#include "engine/platform/Http.h"

namespace promo {

void FetchOperation::finish(FetchResult r) {
  result_ = std::move(r);
  // Reads the error from `result_`, because `r` has just been moved from.
  if (!result_.ok) fail(result_.error);
  done_ = true;
}

std::shared_ptr<FetchOperation> PromoFetcher::get(const std::string& url, std::size_t max_bytes) {
  auto op = std::make_shared<FetchOperation>();
  if (url.empty() || !engine::Http::allowed(url)) {
    // Said in the feeds' own words; nothing is sent.
    FetchResult refused;
    refused.error =
        url.empty() ? "No address to download from" : "Refused address (not http or https)";
    // A refused operation is already done when the caller gets it and never enters `in_flight_`.
    op->finish(std::move(refused));
    return op;
  }
  engine::HttpOptions options = game_.http().defaults();
  options.max_body_bytes = max_bytes;
  in_flight_.push_back(op);
  // The callback shares ownership of `op`, so the answer has somewhere to go even if the waiting
  // routine has ended.
  game_.http().get(url, options, [op](const engine::HttpResponse& response) {
    FetchResult r;
    r.status = response.status;
    if (response.ok()) {
      r.ok = true;
      r.body = response.body;
    } else {
      r.error = response.failure();
    }
    op->finish(std::move(r));
  });
  return op;
}

void PromoFetcher::end_of_frame() {
  using std::chrono::steady_clock;
  // Finished requests are dropped before the test below, so they do not slow the frame.
  std::erase_if(in_flight_, [](const auto& op) { return op->is_done(); });
  if (game_.headless() && !in_flight_.empty()) {
    // 1,000,000 / 60 is 16,666 microseconds: a frame that took 10,000 sleeps about 6,666 more.
    const auto due = last_frame_ + std::chrono::microseconds(1'000'000 / 60);
    if (steady_clock::now() < due) std::this_thread::sleep_until(due);
  }
  // Updated in unpaced frames too, so the first paced one is measured from the frame just before
  // it.
  last_frame_ = steady_clock::now();
}

std::size_t PromoFetcher::in_flight() const {
  // Finished operations stay listed until the end of the frame, so the plain size could be too
  // high.
  return static_cast<std::size_t>(std::count_if(in_flight_.begin(), in_flight_.end(),
                                                [](const auto& op) { return !op->is_done(); }));
}

PromoFetcher& PromoFetcher::of(engine::Game& game) {
  if (auto* f = game.subsystem<PromoFetcher>()) return *f;
  return game.add_subsystem<PromoFetcher>(game);
}

std::shared_ptr<FetchOperation> fetch_text(engine::Game& game, const std::string& url) {
  auto& fetcher = PromoFetcher::of(game);
  return fetcher.get(url, fetcher.limits().max_text_bytes);
}

std::shared_ptr<FetchOperation> fetch_bytes(engine::Game& game, const std::string& url,
                                            std::size_t max_bytes) {
  return PromoFetcher::of(game).get(url, max_bytes);
}

}  // namespace promo
