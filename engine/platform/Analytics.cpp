#include "engine/platform/Analytics.h"

namespace engine {

void Analytics::log_event(std::string name,
                          std::vector<std::pair<std::string, std::string>> parameters, double at) {
  if (!enabled_) return;
  (void)log_;
  events_.push_back(AnalyticsEvent{std::move(name), std::move(parameters), at});
}

}  // namespace engine
