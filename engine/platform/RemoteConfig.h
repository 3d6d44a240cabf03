// Remote configuration: integer, boolean and string values by key, each read with the caller's
// default. Values are fetched at start from the address the platform configuration names; the
// last good values are kept on disk so an offline start uses them; with nothing ever fetched
// every read gives its default. A value of the wrong kind gives the default and one log line.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"

namespace engine {

class RemoteConfig {
 public:
  explicit RemoteConfig(Log& log);
  ~RemoteConfig();

  int get_int(std::string_view key, int fallback) const;
  bool get_bool(std::string_view key, bool fallback) const;
  std::string get_string(std::string_view key, std::string_view fallback) const;

  // Replaces every value with the members of `object` (a JSON object of scalars).
  void set_values(nlohmann::json object);
  const nlohmann::json& values() const { return *values_; }
  // Whether any values (fetched now or kept from an earlier fetch) are present.
  bool has_values() const;

 private:
  // Logs a wrong-kind read once per key.
  void wrong_kind(std::string_view key, const char* wanted) const;

  Log& log_;
  // Held apart so that every component including the Game does not compile the JSON library.
  std::unique_ptr<nlohmann::json> values_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
