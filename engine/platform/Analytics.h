// Analytics: custom events with named parameters. Every event is recorded for the state dump and
// queued durably in the data directory; with an upload address configured, queued events go out
// in batches (HTTP POST) with retry and backoff, and leave the queue only once the server took
// them. The platform configuration's `analyticsEnabled` switch stops recording and upload. A game
// that needs a consent first holds the queue: events are kept (across restarts too, since the
// queue is durable) and none is uploaded until the consent is given.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/AnalyticsQueue.h"
#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "engine/platform/WallClock.h"

namespace engine {

struct AnalyticsEvent {
  std::string name{};
  std::vector<std::pair<std::string, std::string>> parameters{};
  double at = 0;  // real seconds since start
  // When the event was let go for upload: `at`, or the moment of the consent it waited for;
  // empty while it is still held.
  std::optional<double> released{};
};

class Analytics {
 public:
  static constexpr int kBatchSize = 50;
  static constexpr double kFirstRetrySeconds = 2;
  static constexpr double kLongestRetrySeconds = 300;

  explicit Analytics(Log& log) : log_(log) {}
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  void set_enabled(bool on) { enabled_ = on; }
  // The date stamped on each upload; the machine's clock until one is given.
  void set_wall_clock(const WallClock& clock) { wall_clock_ = &clock; }
  bool enabled() const { return enabled_; }

  // Records (and queues for upload) one event; ignored while disabled.
  void log_event(std::string name, std::vector<std::pair<std::string, std::string>> parameters,
                 double at = 0);
  // Holds every event, queued, until consent_given(): nothing is uploaded before it.
  void hold_until_consent() { held_ = true; }
  // Lets the held events (this run's and earlier runs') and every later one go out.
  void consent_given(double now_real);
  bool held() const { return held_; }
  // This run's events, for the state dump.
  const std::vector<AnalyticsEvent>& events() const { return events_; }

  // The queue file in the data directory (events of earlier runs waiting there go out first).
  // Until one is opened, or when it cannot be, events queue in memory for this run.
  void open_queue(const std::filesystem::path& file);
  // open_queue at the start of the second frame, so that creating the file on a first start
  // does not delay the first picture. Events of the first frame wait in memory and move in
  // then, or as the game ends if it ends sooner.
  void open_queue_after_first_frame(const std::filesystem::path& file);
  // Uploads through `http` to `url` (empty: no upload; events stay queued).
  void set_upload(Http* http, std::string url);
  // Once a frame with the real clock: starts a batch when one is due.
  void update(double now_real);
  // Events waiting for upload, this run's and earlier runs'.
  int64_t queued() const { return queue_ ? queue_->size() : 0; }
  bool uploading() const { return in_flight_ != nullptr; }

 private:
  AnalyticsQueue& queue();
  void start_batch();
  void batch_done(const HttpResponse& r, int64_t last_id);

  Log& log_;
  const WallClock* wall_clock_ = nullptr;
  bool enabled_ = true;
  bool held_ = false;
  std::vector<AnalyticsEvent> events_;
  std::unique_ptr<AnalyticsQueue> queue_;
  Http* http_ = nullptr;
  std::string url_;
  std::shared_ptr<HttpRequest> in_flight_;
  double next_try_ = 0;
  double retry_after_ = kFirstRetrySeconds;
  bool failing_ = false;
  double now_ = 0;
  std::optional<std::filesystem::path> pending_file_;
  int frames_ = 0;
};

}  // namespace engine
