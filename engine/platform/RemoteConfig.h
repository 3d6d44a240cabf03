// Remote configuration: integer, boolean and string values by key, each read with the caller's
// default. Values are fetched at start from the address the platform configuration names; the
// last good values are kept on disk so an offline start uses them; with nothing ever fetched
// every read gives its default. A value of the wrong kind gives the default and one log line.
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>

#include "engine/platform/Http.h"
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

  // Where the values in use came from.
  enum class Source { Defaults, Cache, Fetched };
  Source source() const { return source_; }

  // The file that keeps the last good values (in the data directory). Values found there are
  // used at once, so an offline start has them; a damaged file gives one log line.
  void use_cache(std::filesystem::path file);
  // Fetches from a local JSON file now (tests and offline rehearsals name one in the platform
  // configuration). False, with one log line and the values unchanged, when it is unusable.
  bool load_file(const std::filesystem::path& file);
  // Fetches from an http(s) address through the engine's client; the values apply (and are
  // kept) when a good answer arrives in a later frame. A failure, timeout, invalid JSON or
  // oversize body gives one log line and leaves the kept values or defaults in place.
  std::shared_ptr<HttpRequest> fetch(Http& http, const std::string& url);
  // Where start() fetches from: a local file path or an http(s) address; empty for none.
  void set_source(std::string source) { source_address_ = std::move(source); }
  const std::string& source_address() const { return source_address_; }
  // The fetch at start: the file now, the address through `http` in a later frame.
  void start(Http& http);
  // The fetch start() began, for a routine to `co_await wait_for(...)`: the request while it is
  // in flight, a finished operation when there is none (or the source was a file). By the time
  // it reads as done, its values (if good) are in use.
  std::shared_ptr<AsyncOperation> fetching() const;
  // Applies fetched text (a JSON object of scalars) and keeps it; `source` names it in the
  // log line when it is rejected.
  bool apply(const std::string& text, const std::string& source);

 private:
  // Logs a wrong-kind read once per key.
  void wrong_kind(std::string_view key, const char* wanted) const;
  // One line: why `source` was not used and what is used instead.
  void reject(const std::string& source, const std::string& problem);
  void keep(const nlohmann::json& object);

  Log& log_;
  // Held apart so that every component including the Game does not compile the JSON library.
  std::unique_ptr<nlohmann::json> values_;
  Source source_ = Source::Defaults;
  std::filesystem::path cache_file_;
  std::string source_address_;
  std::shared_ptr<HttpRequest> fetch_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
