// Reading the platform configuration. Every problem names the file, the JSON pointer of the
// offending value and what was expected, because these files are edited by hand.
#include "engine/platform/PlatformConfig.h"

#include "engine/platform/Http.h"
#include "engine/platform/JsonReader.h"

namespace engine {

namespace {

using nlohmann::json;

// Reads into 64 bits before the range test, so 3000000000 is refused and not cut down to an int.
// An unsigned value past INT64_MAX turns negative in get and fails against min, as long as min is
// 0 or more, as it is for the callers here.
int read_int(const JsonValue& v, int min) {
  if (!v->is_number_integer()) v.fail("expected an integer");
  const auto n = v->get<int64_t>();
  if (n < min || n > INT32_MAX) v.fail("expected an integer of at least " + std::to_string(min));
  return static_cast<int>(n);
}

std::string read_text(const JsonValue& v) {
  if (!v->is_string()) v.fail("expected a string");
  return v->get<std::string>();
}

// Takes only a JSON boolean: 0, 1 and "true" in quotes are refused.
bool read_flag(const JsonValue& v) {
  if (!v->is_boolean()) v.fail("expected true or false");
  return v->get<bool>();
}

// What the HTTP client would request: the configuration says so at load, not at the first fetch.
bool is_web_address(const std::string& text) {
  return Http::allowed(text);
}

}  // namespace

// There is no default label, so the compiler can warn when a new kind has no name; None shares the
// final return.
const char* network_kind_name(NetworkKind kind) {
  switch (kind) {
    case NetworkKind::Wifi:
      return "wifi";
    case NetworkKind::Cellular:
      return "cellular";
    case NetworkKind::None:
      break;
  }
  return "none";
}

// False also when no source is configured.
bool PlatformConfig::remote_config_is_url() const {
  return remote_config && remote_config->find("://") != std::string::npos;
}

// The path goes along with the text because parse needs it for messages and as the base of
// relative paths.
PlatformConfig PlatformConfig::load(const std::filesystem::path& file,
                                    const ConfigKeyReaders& more) {
  return parse(read_text_file(file), file, more);
}

PlatformConfig PlatformConfig::parse(const std::string& text, const std::filesystem::path& file,
                                     const ConfigKeyReaders& more) {
  const json root = parse_json_text(text, file.string());
  const JsonValue doc(root, file.string());
  if (!root.is_object()) doc.fail("expected an object of settings");

  PlatformConfig c;
  // Maps each key to the reader that checks its value and stores it in c. A key that is left out
  // never runs its reader, so its field keeps the default. The lambdas hold c by reference and
  // must not outlive this call.
  const ConfigKeyReaders own = {
      {"network",
       [&](const JsonValue& v) {
         // A value of another type becomes the empty text, so it ends in the same message as an
         // unknown name.
         const std::string kind = v->is_string() ? v->get<std::string>() : std::string();
         if (kind == "wifi")
           c.network = NetworkKind::Wifi;
         else if (kind == "cellular")
           c.network = NetworkKind::Cellular;
         else if (kind == "none")
           c.network = NetworkKind::None;
         else
           v.fail("expected \"wifi\", \"cellular\" or \"none\"");
       }},
      {"pingTarget",
       [&](const JsonValue& v) {
         c.ping_target = read_text(v);
         if (c.ping_target.empty()) v.fail("expected an address such as \"127.0.0.1\"");
       }},
      {"pingReplyMs", [&](const JsonValue& v) { c.ping_reply_ms = read_int(v, 0); }},
      {"memoryMb", [&](const JsonValue& v) { c.memory_mb = read_int(v, 1); }},
      {"deviceModel", [&](const JsonValue& v) { c.device_model = read_text(v); }},
      {"osText", [&](const JsonValue& v) { c.os_text = read_text(v); }},
      {"apiLevel", [&](const JsonValue& v) { c.api_level = read_int(v, 0); }},
      {"packageId", [&](const JsonValue& v) { c.package_id = read_text(v); }},
      {"remoteConfig",
       [&](const JsonValue& v) {
         // null leaves the field as if the key were absent.
         if (v->is_null()) return;
         std::string source = read_text(v);
         // The same test as remote_config_is_url, so what is checked here as an address is later
         // reported as one.
         if (source.find("://") != std::string::npos) {
           // A publisher's own server; the repository's configurations stay on loopback, which
           // a test of config/ holds them to.
           if (!is_web_address(source))
             v.fail("expected an http:// or https:// address or a file path (got \"" + source +
                    "\")");
         } else {
           if (source.empty()) v.fail("expected a file path or an http(s):// address");
           const std::filesystem::path path(source);
           // Relative to the configuration file, not the working directory: ../remote.json in
           // config/game.json becomes remote.json. An absolute path stays as written.
           if (path.is_relative()) source = (file.parent_path() / path).lexically_normal().string();
         }
         c.remote_config = source;
       }},
      {"adNetworkProfile",
       [&](const JsonValue& v) {
         const std::filesystem::path path(read_text(v));
         if (path.empty()) v.fail("expected the path of an ad-network profile");
         c.ad_network_profile =
             path.is_relative() ? (file.parent_path() / path).lexically_normal() : path;
       }},
      {"analyticsEnabled", [&](const JsonValue& v) { c.analytics_enabled = read_flag(v); }},
      {"analyticsUrl",
       [&](const JsonValue& v) {
         if (v->is_null()) return;
         std::string url = read_text(v);
         if (!is_web_address(url))
           v.fail("expected an http:// or https:// address (got \"" + url + "\")");
         c.analytics_url = std::move(url);
       }},
      {"httpConnectTimeoutMs",
       [&](const JsonValue& v) { c.http_connect_timeout_ms = read_int(v, 1); }},
      {"httpTimeoutMs", [&](const JsonValue& v) { c.http_timeout_ms = read_int(v, 1); }},
      {"httpMaxBodyBytes", [&](const JsonValue& v) { c.http_max_body_bytes = read_int(v, 1); }},
      {"logsEnabled", [&](const JsonValue& v) { c.logs_enabled = read_flag(v); }},
      {"parentalGate", [&](const JsonValue& v) { c.parental_gate = read_flag(v); }},
      {"picturesDir",
       [&](const JsonValue& v) {
         // Stored as written; a relative directory is not joined to the file's folder as the two
         // paths above are.
         c.pictures_dir = read_text(v);
         if (c.pictures_dir.empty())
           v.fail("expected a directory (leave the key out for the user's Pictures)");
       }},
  };
  for (const auto& [key, value] : doc.members()) {
    // Own keys are looked up first, so a reader in more cannot replace one of them. A key found in
    // neither table is an error, which catches misspellings.
    auto it = own.find(key);
    if (it == own.end()) {
      it = more.find(key);
      if (it == more.end()) value.fail("unknown key \"" + key + "\"");
    }
    it->second(value);
  }
  return c;
}

}  // namespace engine
