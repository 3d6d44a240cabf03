// The client's side that every transport shares: the address check, the bookkeeping of
// requests by id, and the hand-back of finished ones on the main thread.
#include <algorithm>
#include <cctype>

#include "engine/platform/HttpShared.h"

namespace engine {

// A transfer error takes precedence over the status, because a transfer can break off after a 200
// has already arrived.
std::string HttpResponse::failure() const {
  if (!error.empty()) return error;
  if (status >= 200 && status < 300) return {};
  return "HTTP " + std::to_string(status);
}

// done_ is set last, so the response and any failure are in place once is_done() turns true.
void HttpRequest::finish(HttpResponse response) {
  response_ = std::move(response);
  if (!response_.error.empty()) fail(response_.error);
  done_ = true;
}

bool Http::allowed(const std::string& url) {
  std::string lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string rest;
  if (lower.rfind("http://", 0) == 0)
    rest = url.substr(7);
  else if (lower.rfind("https://", 0) == 0)
    rest = url.substr(8);
  else
    return false;
  // Spaces, control characters and DEL are refused anywhere in the address, line breaks among
  // them.
  const bool clean =
      std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
  return clean && !rest.empty() && rest.front() != '/';
}

std::shared_ptr<HttpRequest> Http::get(const std::string& url, Callback callback) {
  return get(url, defaults_, std::move(callback));
}

std::shared_ptr<HttpRequest> Http::get(const std::string& url, const HttpOptions& options,
                                       Callback callback) {
  return start("GET", url, {}, {}, options, std::move(callback));
}

std::shared_ptr<HttpRequest> Http::post(const std::string& url, std::string body,
                                        const std::string& content_type, Callback callback) {
  return post(url, std::move(body), content_type, defaults_, std::move(callback));
}

std::shared_ptr<HttpRequest> Http::post(const std::string& url, std::string body,
                                        const std::string& content_type, const HttpOptions& options,
                                        Callback callback) {
  return start("POST", url, std::move(body), content_type, options, std::move(callback));
}

// Registers the request before anything can fail, so a refused address or an unusable transport
// takes the same way back as a real response: through shared_->finished and update(). The caller
// thus gets a request object in each case, and its callback never runs inside get() or post().
std::shared_ptr<HttpRequest> Http::start(std::string method, const std::string& url,
                                         std::string body, const std::string& content_type,
                                         const HttpOptions& options, Callback callback) {
  auto request = std::make_shared<HttpRequest>(method, url);
  // The id is what ties a response to its request: the transport gets the id alone, while the
  // request object and the callback stay in waiting_ on the main thread.
  const uint64_t id = next_id_++;
  waiting_.emplace(id, std::make_pair(request, std::move(callback)));
  HttpResponse refused;
  if (!allowed(url))
    refused.error = "refused address \"" + url + "\" (only http and https are fetched)";
  else
    refused.error = start_worker();
  if (!refused.error.empty()) {
    std::lock_guard lock(shared_->mutex);
    shared_->finished.emplace_back(id, std::move(refused));
    return request;
  }
  submit(id, std::move(method), url, std::move(body), content_type, options);
  return request;
}

void Http::update() {
  std::vector<std::pair<uint64_t, HttpResponse>> finished;
  {
    std::lock_guard lock(shared_->mutex);
    // Swapping the list out keeps the lock short and leaves the mutex free while callbacks run; a
    // callback that starts a refused request locks it again.
    finished.swap(shared_->finished);
  }
  for (auto& [id, response] : finished) {
    auto it = waiting_.find(id);
    if (it == waiting_.end()) continue;
    auto [request, callback] = std::move(it->second);
    // The entry goes before the callback runs, so pending() no longer counts this request there;
    // the local shared_ptr keeps the request alive until the callback returns.
    waiting_.erase(it);
    request->finish(std::move(response));
    // A callback may start new requests; the map is already consistent.
    if (!callback) continue;
    if (!error_handler_) {
      callback(request->response());
      continue;
    }
    // With a handler set, an exception ends just this callback, and the remaining responses of the
    // batch are still delivered.
    try {
      callback(request->response());
    } catch (...) {
      error_handler_("HTTP " + request->method() + " " + request->url(), std::current_exception());
    }
  }
}

std::size_t Http::pending() const {
  return waiting_.size();
}

}  // namespace engine
