// The web transport: the browser's fetch through emscripten_fetch, started on the main thread
// and answered there by the browser's event loop between frames, so no worker is needed. The
// browser follows redirects, checks TLS and applies its own cross-origin rules; the size cap and
// the total timeout are applied here.
#include <emscripten/fetch.h>

#include <cstring>

#include "engine/platform/HttpShared.h"

namespace engine {

struct Http::Job {
  uint64_t id = 0;
  std::string method;
  std::string request_body;
  std::size_t max_body_bytes = 0;
  // Name/value pairs, null-terminated, as emscripten_fetch wants them; they point into `headers`.
  std::vector<std::string> headers;
  std::vector<const char*> header_pointers;
  emscripten_fetch_t* fetch = nullptr;
  Shared* shared = nullptr;
};

namespace {

std::string content_type_of(emscripten_fetch_t* fetch) {
  const size_t length = emscripten_fetch_get_response_headers_length(fetch);
  if (length == 0) return {};
  std::string raw(length + 1, '\0');
  emscripten_fetch_get_response_headers(fetch, raw.data(), raw.size());
  char** lines = emscripten_fetch_unpack_response_headers(raw.c_str());
  std::string type;
  for (char** h = lines; h && h[0] && h[1]; h += 2)
    if (strcasecmp(h[0], "content-type") == 0) type = h[1];
  emscripten_fetch_free_unpacked_response_headers(lines);
  // The unpacked value keeps the space after the colon.
  type.erase(0, type.find_first_not_of(' '));
  return type;
}

void finished(emscripten_fetch_t* fetch) {
  auto* job = static_cast<Http::Job*>(fetch->userData);
  if (!job) {  // the client went away while the request was in flight
    emscripten_fetch_close(fetch);
    return;
  }
  HttpResponse r;
  r.status = fetch->status;
  if (r.status == 0) {
    // The browser tells a page nothing more about a failed request (refused, offline, blocked
    // by its cross-origin rules, timed out).
    r.error = fetch->statusText[0] ? std::string("request failed: ") + fetch->statusText
                                   : std::string("request failed (network error or timeout)");
  } else if (static_cast<std::size_t>(fetch->numBytes) > job->max_body_bytes) {
    r.error = "the body is larger than " + std::to_string(job->max_body_bytes) + " bytes";
  } else {
    r.content_type = content_type_of(fetch);
    r.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
  }
  Http::Shared& s = *job->shared;
  emscripten_fetch_close(fetch);
  std::lock_guard lock(s.mutex);
  s.finished.emplace_back(job->id, std::move(r));
  std::erase_if(s.incoming, [job](const std::unique_ptr<Http::Job>& j) { return j.get() == job; });
}

// Stops a transfer as soon as its body passes the cap, as the native client does.
void progress(emscripten_fetch_t* fetch) {
  auto* job = static_cast<Http::Job*>(fetch->userData);
  if (!job || static_cast<std::size_t>(fetch->dataOffset + fetch->numBytes) <= job->max_body_bytes)
    return;
  HttpResponse r;
  r.error = "the body is larger than " + std::to_string(job->max_body_bytes) + " bytes";
  Http::Shared& s = *job->shared;
  fetch->userData = nullptr;
  {
    std::lock_guard lock(s.mutex);
    s.finished.emplace_back(job->id, std::move(r));
    std::erase_if(s.incoming,
                  [job](const std::unique_ptr<Http::Job>& j) { return j.get() == job; });
  }
  emscripten_fetch_close(fetch);  // aborts; the closed fetch calls nothing back with a job
}

}  // namespace

Http::Http() : shared_(std::make_unique<Shared>()) {}

std::string Http::start_worker() {
  return {};
}

Http::~Http() {
  std::lock_guard lock(shared_->mutex);
  for (auto& job : shared_->incoming) {
    if (!job->fetch) continue;
    job->fetch->userData = nullptr;
    emscripten_fetch_close(job->fetch);
  }
}

void Http::submit(uint64_t id, std::string method, const std::string& url, std::string body,
                  const std::string& content_type, const HttpOptions& options) {
  auto job = std::make_unique<Job>();
  job->id = id;
  job->method = std::move(method);
  job->request_body = std::move(body);
  job->max_body_bytes = options.max_body_bytes;
  job->shared = shared_.get();
  for (const std::string& h : options.headers) {
    const auto colon = h.find(':');
    if (colon == std::string::npos) continue;
    job->headers.push_back(h.substr(0, colon));
    const auto value = h.find_first_not_of(' ', colon + 1);
    job->headers.push_back(value == std::string::npos ? std::string() : h.substr(value));
  }
  if (job->method == "POST") {
    job->headers.push_back("Content-Type");
    job->headers.push_back(content_type);
  }
  for (const std::string& h : job->headers) job->header_pointers.push_back(h.c_str());
  job->header_pointers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, job->method.c_str(), sizeof(attr.requestMethod) - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(options.total_timeout_ms);
  attr.requestHeaders = job->header_pointers.data();
  if (job->method == "POST") {
    attr.requestData = job->request_body.data();
    attr.requestDataSize = job->request_body.size();
  }
  attr.onsuccess = finished;
  attr.onerror = finished;
  attr.onprogress = progress;
  attr.userData = job.get();
  Job* raw = job.get();
  {
    std::lock_guard lock(shared_->mutex);
    shared_->incoming.push_back(std::move(job));
  }
  // The fetch may already have failed inside this call; `finished` then removed the job.
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  std::lock_guard lock(shared_->mutex);
  for (auto& j : shared_->incoming)
    if (j.get() == raw) j->fetch = fetch;
}

void Http::run_worker() {}

}  // namespace engine
