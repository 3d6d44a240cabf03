// The native transport: one worker thread drives a curl multi handle; the main thread only
// queues jobs and collects results, so nothing here can stall a frame. The worker never touches
// game state or the log.
#include <curl/curl.h>

#include "engine/platform/HttpShared.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "engine/platform/SharedLibrary.h"

namespace engine {

namespace {

// libcurl, opened at the first request (see SharedLibrary): the functions this client calls.
struct CurlApi {
  // decltype takes each signature from curl's header without calling the function or linking to
  // it; the addresses are filled in by load_curl().
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
};

constexpr const char* kCurlLibrary = "libcurl.so.4";

// The initialiser of the static runs once per process, even if several threads arrive together, so
// every Http object shares one table and curl_global_init is called at most once here. A failed
// load is remembered too: later calls return the same result.
const ProcessLibrary<CurlApi>& load_curl() {
  static const ProcessLibrary<CurlApi>* loaded = [] {
    auto* l = open_process_library<CurlApi>(
        kCurlLibrary, [](const SharedLibrary& lib, CurlApi& api, std::string& error) {
          // The chain stops at the first function that does not bind, and the whole step then
          // reports false.
          return lib.bind(api.easy_cleanup, "curl_easy_cleanup", error) &&
                 lib.bind(api.easy_getinfo, "curl_easy_getinfo", error) &&
                 lib.bind(api.easy_init, "curl_easy_init", error) &&
                 lib.bind(api.easy_setopt, "curl_easy_setopt", error) &&
                 lib.bind(api.easy_strerror, "curl_easy_strerror", error) &&
                 lib.bind(api.global_init, "curl_global_init", error) &&
                 lib.bind(api.multi_add_handle, "curl_multi_add_handle", error) &&
                 lib.bind(api.multi_cleanup, "curl_multi_cleanup", error) &&
                 lib.bind(api.multi_info_read, "curl_multi_info_read", error) &&
                 lib.bind(api.multi_init, "curl_multi_init", error) &&
                 lib.bind(api.multi_perform, "curl_multi_perform", error) &&
                 lib.bind(api.multi_poll, "curl_multi_poll", error) &&
                 lib.bind(api.multi_remove_handle, "curl_multi_remove_handle", error) &&
                 lib.bind(api.multi_wakeup, "curl_multi_wakeup", error) &&
                 lib.bind(api.slist_append, "curl_slist_append", error) &&
                 lib.bind(api.slist_free_all, "curl_slist_free_all", error);
        });
    if (l->ready()) l->api.global_init(CURL_GLOBAL_DEFAULT);
    return l;
  }();
  return *loaded;
}

// The pointers are usable only after load_curl() came back ready. start_worker() checks that
// before it creates the multi handle, and the other users run only once that handle exists.
const CurlApi& curl() {
  return load_curl().api;
}

}  // namespace

// One transfer with all the memory curl points into while it runs. The main thread fills it in,
// the incoming queue passes it on, and from then on the worker alone owns it, so its fields need
// no lock.
struct Http::Job {
  uint64_t id = 0;
  std::string method;
  std::string url;
  // Sent with a POST; the received bytes collect in body.
  std::string request_body;
  std::string content_type;
  HttpOptions options;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string no_proxy;
  std::string body;
  // Set by write_body, so that response_of can tell its own stop from other write errors.
  bool oversize = false;
  char error_text[CURL_ERROR_SIZE] = {};

  ~Job() {
    // The easy handle goes first, since it refers to the header list until it is cleaned up.
    if (easy) curl().easy_cleanup(easy);
    if (headers) curl().slist_free_all(headers);
  }
};

namespace {

// Runs on the worker inside multi_perform, once for each piece received. The size is tested before
// appending, so body never grows past the limit: with a limit of 1000 and 900 bytes stored, a
// piece of 100 is kept and one of 101 ends the transfer.
size_t write_body(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<Http::Job*>(user);
  const size_t n = size * count;
  if (job->body.size() + n > job->options.max_body_bytes) {
    job->oversize = true;
    return 0;  // curl stops the transfer with a write error
  }
  job->body.append(data, n);
  return n;
}

}  // namespace

Http::Http() : shared_(std::make_unique<Shared>()) {}

// curl and its TLS library cost about 2 MB of memory once set up, and most runs fetch nothing
// (no remote configuration, no descriptors, analytics off): they start with the first request.
std::string Http::start_worker() {
  // The multi handle doubles as the mark that the worker runs. It stays null after a failure, so
  // the next request tries again.
  if (shared_->multi) return {};
  if (!load_curl().ready()) return load_curl().error;
  // The handle must exist before the thread starts, because run_worker() uses it from its first
  // round.
  shared_->multi = curl().multi_init();
  if (!shared_->multi) return std::string(kCurlLibrary) + " could not start a transfer";
  worker_ = std::thread([this] { run_worker(); });
  return {};
}

// The order matters: stop is set under the lock, the wakeup ends a wait in multi_poll, and join
// makes sure the worker has let go of the multi handle before it is cleaned up. Without a handle
// there is no thread to join.
Http::~Http() {
  if (!shared_->multi) return;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stop = true;
  }
  curl().multi_wakeup(shared_->multi);
  worker_.join();
  curl().multi_cleanup(shared_->multi);
}

void Http::submit(uint64_t id, std::string method, const std::string& url, std::string body,
                  const std::string& content_type, const HttpOptions& options) {
  auto job = std::make_unique<Job>();
  job->id = id;
  job->method = std::move(method);
  job->url = url;
  job->request_body = std::move(body);
  job->content_type = content_type;
  job->options = options;
  job->no_proxy = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"})
    if (const char* more = std::getenv(name); more && *more) {
      job->no_proxy += ",";
      job->no_proxy += more;
      break;
    }
  {
    std::lock_guard lock(shared_->mutex);
    shared_->incoming.push_back(std::move(job));
  }
  // curl_multi_wakeup is the one multi function that may be called while another thread uses the
  // handle. It comes after the push, so the woken worker finds the job.
  curl().multi_wakeup(shared_->multi);
}

namespace {

// Called through a plain function pointer, easy_setopt is variadic and converts nothing: numbers
// must be passed exactly as long or curl_off_t, hence the suffixes and casts.
void configure(Http::Job& job) {
  CURL* e = job.easy;
  const HttpOptions& o = job.options;
  curl().easy_setopt(e, CURLOPT_URL, job.url.c_str());
  // Lets run_worker() get from a finished handle back to its job. The pointer stays valid when the
  // vectors move their unique_ptrs, as the Job itself does not move.
  curl().easy_setopt(e, CURLOPT_PRIVATE, &job);
  // Keeps curl from using signals for timeouts, which is unsuitable in a program with several
  // threads.
  curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl().easy_setopt(e, CURLOPT_ERRORBUFFER, job.error_text);
  // A proxy from the environment is honoured for outside addresses, never for this machine's.
  curl().easy_setopt(e, CURLOPT_NOPROXY, job.no_proxy.c_str());
  curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // With max_redirects at 0 a redirect is not followed and not a transfer error: the 3xx itself
  // comes back as the response.
  curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, o.max_redirects > 0 ? 1L : 0L);
  curl().easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(o.max_redirects));
  curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connect_timeout_ms));
  curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(o.total_timeout_ms));
  // Ends a transfer early when the server announces too large a size; write_body covers bodies
  // whose size is not known beforehand.
  curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.max_body_bytes));
  curl().easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, write_body);
  curl().easy_setopt(e, CURLOPT_WRITEDATA, &job);
  for (const std::string& h : o.headers) job.headers = curl().slist_append(job.headers, h.c_str());
  if (job.method == "POST") {
    job.headers = curl().slist_append(job.headers, ("Content-Type: " + job.content_type).c_str());
    curl().easy_setopt(e, CURLOPT_POST, 1L);
    // curl keeps this pointer without copying the data, so request_body must stay unchanged until
    // the transfer ends. The explicit size below lets the body contain zero bytes.
    curl().easy_setopt(e, CURLOPT_POSTFIELDS, job.request_body.data());
    curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(job.request_body.size()));
  }
  if (job.headers) curl().easy_setopt(e, CURLOPT_HTTPHEADER, job.headers);
}

// Status and content type are filled in even for a failed transfer, so a response can hold status
// 200 and an error together; the body is handed over only on success.
HttpResponse response_of(Http::Job& job, CURLcode code) {
  HttpResponse r;
  long status = 0;
  curl().easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = static_cast<int>(status);
  char* type = nullptr;
  // The text belongs to the easy handle and is copied before the job is destroyed.
  if (curl().easy_getinfo(job.easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
    r.content_type = type;
  const auto limit = std::to_string(job.options.max_body_bytes);
  if (code == CURLE_OK) {
    r.body = std::move(job.body);
  } else if (job.oversize || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = "the body is larger than " + limit + " bytes";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    r.error = "timed out (" + std::string(job.error_text) + ")";
  } else if (code == CURLE_TOO_MANY_REDIRECTS) {
    r.error = "more than " + std::to_string(job.options.max_redirects) + " redirects";
  } else {
    r.error = job.error_text[0] ? std::string(job.error_text) : curl().easy_strerror(code);
  }
  return r;
}

}  // namespace

// Each round takes in new jobs, lets curl advance all transfers without blocking, hands over the
// finished ones, and then waits for activity.
void Http::run_worker() {
  Shared& s = *shared_;
  std::vector<std::unique_ptr<Job>> active;
  for (;;) {
    std::vector<std::unique_ptr<Job>> fresh;
    {
      std::lock_guard lock(s.mutex);
      if (s.stop) break;
      // Taking the whole queue at once means the lock is not held while handles are set up.
      fresh.swap(s.incoming);
    }
    for (auto& job : fresh) {
      job->easy = curl().easy_init();
      configure(*job);
      curl().multi_add_handle(s.multi, job->easy);
      active.push_back(std::move(job));
    }
    int running = 0;
    curl().multi_perform(s.multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl().multi_info_read(s.multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Job* job = nullptr;
      curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &job);
      // The result is read before multi_remove_handle, which invalidates msg.
      HttpResponse r = response_of(*job, msg->data.result);
      curl().multi_remove_handle(s.multi, job->easy);
      {
        std::lock_guard lock(s.mutex);
        s.finished.emplace_back(job->id, std::move(r));
      }
      // This destroys the Job with its easy handle, so it has to be the last use of job in the
      // round.
      std::erase_if(active, [job](const std::unique_ptr<Job>& j) { return j.get() == job; });
    }
    // Woken at once by a new job or by stop; otherwise curl's own timers bound the wait.
    curl().multi_poll(s.multi, nullptr, 0, active.empty() ? 1000 : 50, nullptr);
  }
  // Handles leave the multi handle before active is destroyed and cleans them up. No responses are
  // queued for these jobs.
  for (auto& job : active) curl().multi_remove_handle(s.multi, job->easy);
}

}  // namespace engine
