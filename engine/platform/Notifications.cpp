#include "engine/platform/Notifications.h"

#include <chrono>

namespace engine {

void Notifications::initialize() {
  initialized_ = true;
}

int Notifications::schedule(NotificationRequest request) {
  using namespace std::chrono;
  const int64_t now_ms =
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  ScheduledNotification n;
  n.due_unix_ms = now_ms + static_cast<int64_t>(request.delay_seconds * 1000.0);
  n.request = std::move(request);
  n.id = next_id_++;
  (void)log_;
  scheduled_.push_back(std::move(n));
  return scheduled_.back().id;
}

}  // namespace engine
