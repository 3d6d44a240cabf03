/*
 * Turns JSON text from a cache file, a local file or an HTTP answer into one flat object that
 * typed reads look up by key. A text is parsed and checked in a local object first, so it is taken
 * whole or not at all. For new text, start leads to load_file or fetch, and both end in apply,
 * which writes the cache and then swaps the values in. use_cache has to run before start: keep
 * writes nothing until the cache file is named, and a late call would put cached values over
 * fetched ones.
 */
#include "engine/platform/RemoteConfig.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <sstream>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/JsonText.h"

namespace engine {

RemoteConfig::RemoteConfig(Log& log)
    : log_(log), values_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

// Defined here because the header only forward-declares the JSON type, and unique_ptr needs the
// complete type to delete it.
RemoteConfig::~RemoteConfig() = default;

bool RemoteConfig::has_values() const {
  return !values_->empty();
}

namespace {

// The values of a configuration text, or the reason it is unusable.
std::string parse_values(const std::string& text, nlohmann::json& out) {
  try {
    out = parse_json_document(text);
  } catch (const JsonTextError& e) {
    return std::string("invalid JSON: ") + e.what();
  }
  if (!out.is_object()) return "expected an object of values";
  // One array or object rejects the whole text: {"a":1,"b":[2]} fails on "b", and "a" is not used
  // either.
  for (const auto& [key, value] : out.items())
    if (value.is_structured()) return "\"" + key + "\" is not a number, boolean or text";
  return {};
}

// Only a failed open returns false; an empty file gives empty text and true, which leaves the
// verdict to parse_values.
bool read_text(const std::filesystem::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

}  // namespace

void RemoteConfig::use_cache(std::filesystem::path file) {
  // Stored before the file is looked at, so keep can create or replace it later even when it is
  // absent or damaged now.
  cache_file_ = std::move(file);
  std::string text;
  std::error_code ec;
  if (!std::filesystem::exists(cache_file_, ec) || !read_text(cache_file_, text)) return;
  nlohmann::json values;
  const std::string problem = parse_values(text, values);
  if (!problem.empty()) {
    log_.warning("Remote configuration: " + cache_file_.string() + ": " + problem +
                 "; the kept values are ignored");
    return;
  }
  set_values(std::move(values));
  source_ = Source::Cache;
}

void RemoteConfig::reject(const std::string& source, const std::string& problem) {
  log_.warning(
      "Remote configuration: " + source + ": " + problem +
      (source_ == Source::Defaults ? "; using the defaults" : "; keeping the values in use"));
}

void RemoteConfig::keep(const nlohmann::json& object) {
  if (cache_file_.empty()) return;
  if (!write_file_atomic(cache_file_, object.dump()))
    log_.warning("Remote configuration: cannot write " + cache_file_.string() +
                 "; the values are used for this run only");
}

bool RemoteConfig::apply(const std::string& text, const std::string& source) {
  nlohmann::json values;
  const std::string problem = parse_values(text, values);
  if (!problem.empty()) {
    reject(source, problem);
    return false;
  }
  // Must come before set_values, which moves the contents out of values.
  keep(values);
  set_values(std::move(values));
  source_ = Source::Fetched;
  return true;
}

bool RemoteConfig::load_file(const std::filesystem::path& file) {
  std::string text;
  if (!read_text(file, text)) {
    reject(file.string(), "cannot be read");
    return false;
  }
  return apply(text, file.string());
}

std::shared_ptr<HttpRequest> RemoteConfig::fetch(Http& http, const std::string& url) {
  // The caller (the Game) outlives every request it polls, so `this` stays valid.
  return http.get(url, [this, url](const HttpResponse& r) {
    if (!r.ok())
      reject(url, r.failure());
    else
      apply(r.body, url);
  });
}

void RemoteConfig::start(Http& http) {
  if (source_address_.empty()) return;
  if (source_address_.find("://") != std::string::npos)
    fetch_ = fetch(http, source_address_);
  else
    load_file(source_address_);
}

std::shared_ptr<AsyncOperation> RemoteConfig::fetching() const {
  if (fetch_) return fetch_;
  return std::make_shared<FinishedOperation>();
}

void RemoteConfig::set_values(nlohmann::json object) {
  *values_ = object.is_object() ? std::move(object) : nlohmann::json::object();
  // New values may be wrong in new ways, so each key may warn once again.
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
    // 2147483648 fits int64_t but is one past the int maximum, so it warns and gives the fallback
    // rather than a wrapped number.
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
