#include "engine/platform/RemoteConfig.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace engine {

RemoteConfig::RemoteConfig(Log& log)
    : log_(log), values_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

RemoteConfig::~RemoteConfig() = default;

bool RemoteConfig::has_values() const {
  return !values_->empty();
}

void RemoteConfig::set_values(nlohmann::json object) {
  *values_ = object.is_object() ? std::move(object) : nlohmann::json::object();
  warned_.clear();
}

void RemoteConfig::wrong_kind(std::string_view key, const char* wanted) const {
  if (warned_.emplace(key).second)
    log_.warning("Remote configuration: \"" + std::string(key) + "\" is not " + wanted +
                 "; using the default");
}

int RemoteConfig::get_int(std::string_view key, int fallback) const {
  const auto it = values_->find(key);
  if (it == values_->end()) return fallback;
  if (it->is_number_integer()) {
    const auto v = it->get<int64_t>();
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
      return static_cast<int>(v);
  }
  wrong_kind(key, "an integer");
  return fallback;
}

bool RemoteConfig::get_bool(std::string_view key, bool fallback) const {
  const auto it = values_->find(key);
  if (it == values_->end()) return fallback;
  if (it->is_boolean()) return it->get<bool>();
  wrong_kind(key, "a boolean");
  return fallback;
}

std::string RemoteConfig::get_string(std::string_view key, std::string_view fallback) const {
  const auto it = values_->find(key);
  if (it == values_->end()) return std::string(fallback);
  if (it->is_string()) return it->get<std::string>();
  wrong_kind(key, "a string");
  return std::string(fallback);
}

}  // namespace engine
