#include "promo/descriptor/PromoFetch.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/core/Game.h"

namespace promo {

namespace {

struct Transfer {
  FetchOperation* op;
  std::string body;
  std::size_t max_bytes;
  bool too_big = false;
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  if (t.body.size() + n > t.max_bytes) {
    t.too_big = true;
    return 0;  // aborts the transfer
  }
  t.body.append(data, n);
  return n;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->op->cancelled() ? 1 : 0;
}

FetchResult run(FetchOperation& op, const std::string& url, std::size_t max_bytes,
                const FetchLimits& limits) {
  FetchResult r;
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    r.error = url.empty() ? "No address to download from" : "Refused address (not http or https)";
    return r;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    r.error = "Could not start a request";
    return r;
  }
  Transfer t{&op, {}, max_bytes};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.max_redirects);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connect_timeout_ms);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.total_timeout_ms);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  r.status = static_cast<int>(status);
  if (t.too_big)
    r.error = "Body larger than " + std::to_string(max_bytes) + " bytes";
  else if (code != CURLE_OK)
    r.error = curl_easy_strerror(code);
  else if (status < 200 || status >= 300)
    r.error = "HTTP " + std::to_string(status);
  else {
    r.ok = true;
    r.body = std::move(t.body);
  }
  return r;
}

}  // namespace

void FetchOperation::finish(FetchResult r) {
  result_ = std::move(r);
  if (!result_.ok) fail(result_.error);
  done_.store(true, std::memory_order_release);
}

PromoFetcher::~PromoFetcher() {
  for (auto& w : workers_) w.op->cancel();
  for (auto& w : workers_)
    if (w.thread.joinable()) w.thread.join();
}

std::shared_ptr<FetchOperation> PromoFetcher::get(const std::string& url, std::size_t max_bytes) {
  static std::once_flag curl_ready;
  std::call_once(curl_ready, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  auto op = std::make_shared<FetchOperation>();
  const FetchLimits limits = limits_;
  workers_.push_back(Worker{op, std::thread([op, url, max_bytes, limits] {
                              op->finish(run(*op, url, max_bytes, limits));
                            })});
  return op;
}

void PromoFetcher::end_of_frame() {
  using std::chrono::steady_clock;
  if (game_.headless() && !workers_.empty()) {
    const auto due = last_frame_ + std::chrono::microseconds(1'000'000 / 60);
    if (steady_clock::now() < due) std::this_thread::sleep_until(due);
  }
  last_frame_ = steady_clock::now();
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->op->is_done()) {
      it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

std::size_t PromoFetcher::in_flight() const {
  return workers_.size();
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
