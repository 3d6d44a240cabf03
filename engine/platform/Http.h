// The engine's one HTTP client: libcurl transfers run on a worker thread (curl multi), so a frame
// never waits for the network; finished requests are handed back on the main thread by
// `update()`, once a frame, where their callbacks run. Every request is bounded: connect and
// total timeouts, a body size cap, a few redirects, TLS verified, only http and https.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/time/AsyncOperation.h"

namespace engine {

struct HttpOptions {
  // Milliseconds to establish the connection (TCP and TLS).
  int connect_timeout_ms = 5000;
  // Milliseconds for the whole transfer, redirects included; a slowly dripping body ends here.
  int total_timeout_ms = 15000;
  // Bodies beyond this many bytes are refused (the transfer stops as soon as it is exceeded).
  std::size_t max_body_bytes = 4 * 1024 * 1024;
  // Redirects followed before the request fails.
  int max_redirects = 3;
  // Extra request headers, each "Name: value".
  std::vector<std::string> headers{};
};

struct HttpResponse {
  // HTTP status of the last response; 0 when none arrived.
  int status = 0;
  std::string body{};
  std::string content_type{};
  // Why the transfer failed (timeout, refused, oversize, bad address); empty when a response
  // arrived, whatever its status.
  std::string error{};

  bool ok() const { return error.empty() && status >= 200 && status < 300; }
  // One phrase for a log line: the transfer error, else "HTTP <status>"; empty when ok().
  std::string failure() const;
};

// One request in flight or finished; a routine can `co_await wait_for(request)`.
class HttpRequest : public AsyncOperation {
 public:
  HttpRequest(std::string method, std::string url)
      : method_(std::move(method)), url_(std::move(url)) {}
  bool is_done() const override { return done_; }
  const std::string& method() const { return method_; }
  const std::string& url() const { return url_; }
  // Valid once is_done().
  const HttpResponse& response() const { return response_; }

 private:
  friend class Http;
  void finish(HttpResponse response);

  std::string method_;
  std::string url_;
  HttpResponse response_;
  bool done_ = false;
};

class Http {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  Http();
  ~Http();  // stops the worker; requests still in flight are dropped without their callbacks
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // The options a request gets when it passes none (the platform configuration's limits).
  void set_defaults(HttpOptions options) { defaults_ = std::move(options); }
  const HttpOptions& defaults() const { return defaults_; }

  // GET into memory. The callback (optional) runs on the main thread inside update().
  std::shared_ptr<HttpRequest> get(const std::string& url, Callback callback = {});
  std::shared_ptr<HttpRequest> get(const std::string& url, const HttpOptions& options,
                                   Callback callback = {});
  // POST of `body` with its content type ("application/json").
  std::shared_ptr<HttpRequest> post(const std::string& url, std::string body,
                                    const std::string& content_type, Callback callback = {});
  std::shared_ptr<HttpRequest> post(const std::string& url, std::string body,
                                    const std::string& content_type, const HttpOptions& options,
                                    Callback callback = {});

  // Main thread, once a frame: marks finished requests done and runs their callbacks.
  void update();
  // Requests not yet handed back by update().
  std::size_t pending() const;

  // Only http:// and https:// addresses with a host are fetched.
  static bool allowed(const std::string& url);

  // Where an exception from a callback goes (the Game logs it and the frame goes on); without
  // a handler it propagates out of update().
  void set_error_handler(std::function<void(const std::string&, std::exception_ptr)> handler) {
    error_handler_ = std::move(handler);
  }

  // Internal: a transfer as the worker sees it, and the state both threads share.
  struct Job;
  struct Shared;

 private:
  std::shared_ptr<HttpRequest> start(std::string method, const std::string& url, std::string body,
                                     const std::string& content_type, const HttpOptions& options,
                                     Callback callback);
  // The transport's side (libcurl natively, the browser's fetch on the web): sends an allowed
  // request; its response lands in `shared_->finished` under `id`.
  void submit(uint64_t id, std::string method, const std::string& url, std::string body,
              const std::string& content_type, const HttpOptions& options);
  void run_worker();
  // Opens libcurl and starts the worker thread, once, at the first request that goes out; the
  // reason when the machine's libcurl cannot be used (every request then fails with it).
  std::string start_worker();

  HttpOptions defaults_;
  std::function<void(const std::string&, std::exception_ptr)> error_handler_;

  std::unique_ptr<Shared> shared_;
  std::thread worker_;
  // Main-thread side: requests started and not yet handed back, by job id.
  std::map<uint64_t, std::pair<std::shared_ptr<HttpRequest>, Callback>> waiting_;
  uint64_t next_id_ = 1;
};

}  // namespace engine
