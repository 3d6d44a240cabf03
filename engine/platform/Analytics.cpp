#include "engine/platform/Analytics.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <utility>

namespace engine {

void Analytics::log_event(std::string name,
                          std::vector<std::pair<std::string, std::string>> parameters, double at) {
  if (!enabled_) return;
  // The upload carries the wall-clock time the server needs; the dump keeps only run time so
  // that two runs compare equal.
  nlohmann::json record{{"name", name}, {"parameters", nlohmann::json::object()}, {"at", at}};
  for (const auto& [key, value] : parameters) record["parameters"][key] = value;
  const SystemTime now = wall_clock_ ? wall_clock_->now() : std::chrono::system_clock::now();
  record["time"] =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  if (!queue().push(record.dump()))
    log_.warning("Analytics: cannot queue \"" + name + "\"; it is recorded but not uploaded");
  events_.push_back(AnalyticsEvent{std::move(name), std::move(parameters), at,
                                   held_ ? std::nullopt : std::optional<double>(at)});
}

void Analytics::consent_given(double now_real) {
  if (!held_) return;
  held_ = false;
  for (AnalyticsEvent& e : events_)
    if (!e.released) e.released = now_real;
  // The first batch goes at the next update rather than after a backoff of the held time.
  next_try_ = 0;
}

AnalyticsQueue& Analytics::queue() {
  if (!queue_) queue_ = AnalyticsQueue::open(":memory:");
  return *queue_;
}

void Analytics::open_queue(const std::filesystem::path& file) {
  pending_file_.reset();
  std::unique_ptr<AnalyticsQueue> opened;
  std::filesystem::path aside;
  try {
    opened = AnalyticsQueue::open(file, &aside);
  } catch (const std::exception& e) {
    log_.warning(std::string("Analytics: ") + e.what() + "; events are kept for this run only");
    return;
  }
  if (!aside.empty())
    log_.warning("Analytics: " + file.string() + " is damaged; moved it to " + aside.string() +
                 " and started a fresh queue");
  // Events logged before the file was open move into it, behind the older ones.
  if (queue_)
    for (const auto& [id, record] : queue_->oldest(INT32_MAX)) opened->push(record);
  queue_ = std::move(opened);
}

void Analytics::open_queue_after_first_frame(const std::filesystem::path& file) {
  pending_file_ = file;
  frames_ = 0;
}

Analytics::~Analytics() {
  // A run shorter than one frame keeps what it logged; with nothing logged the file can wait.
  if (pending_file_ && queue_ && queue_->size() > 0)
    open_queue(std::filesystem::path(*pending_file_));
}

void Analytics::set_upload(Http* http, std::string url) {
  http_ = http;
  url_ = std::move(url);
}

void Analytics::update(double now_real) {
  now_ = now_real;
  if (pending_file_) {
    // No upload from the memory queue: its ids change as its events move into the file.
    if (++frames_ < 2) return;
    open_queue(*std::exchange(pending_file_, std::nullopt));
  }
  if (!enabled_ || held_ || !http_ || url_.empty() || in_flight_ || now_real < next_try_) return;
  if (queued() > 0) start_batch();
}

void Analytics::start_batch() {
  const auto batch = queue_->oldest(kBatchSize);
  nlohmann::json body{{"events", nlohmann::json::array()}};
  for (const auto& [id, record] : batch) {
    nlohmann::json e = nlohmann::json::parse(record, nullptr, false);
    if (!e.is_discarded()) body["events"].push_back(std::move(e));
  }
  const int64_t last_id = batch.back().first;
  // `now_` is read when the answer arrives: the time of the frame that handed it over.
  in_flight_ = http_->post(url_, body.dump(), "application/json",
                           [this, last_id](const HttpResponse& r) { batch_done(r, last_id); });
}

void Analytics::batch_done(const HttpResponse& r, int64_t last_id) {
  const double now_real = now_;
  in_flight_.reset();
  if (r.ok()) {
    queue_->remove_through(last_id);
    if (failing_) log_.info("Analytics: upload to " + url_ + " works again");
    failing_ = false;
    retry_after_ = kFirstRetrySeconds;
    next_try_ = now_real;
    return;
  }
  // One line per outage, not per retry: a child's hour offline must not flood the log.
  if (!failing_)
    log_.warning("Analytics: upload to " + url_ + " failed (" + r.failure() + "); " +
                 std::to_string(queued()) + " events kept for a later try");
  failing_ = true;
  next_try_ = now_real + retry_after_;
  retry_after_ = std::min(retry_after_ * 2, kLongestRetrySeconds);
}

}  // namespace engine
