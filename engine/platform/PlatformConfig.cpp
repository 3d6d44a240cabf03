// Reading the platform configuration. Every problem names the file, the JSON pointer of the
// offending value and what was expected, because these files are edited by hand.
#include "engine/platform/PlatformConfig.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/Http.h"
#include "engine/platform/JsonText.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& pointer,
                       const std::string& problem) {
  throw ConfigError(file.string() + ": " + pointer + ": " + problem);
}

// A top-level key as a JSON pointer.
std::string pointer_to(const std::string& key) {
  return json_pointer_to("", key);
}

int read_int(const json& v, const std::filesystem::path& file, const std::string& pointer,
             int min) {
  if (!v.is_number_integer()) fail(file, pointer, "expected an integer");
  const auto n = v.get<int64_t>();
  if (n < min || n > INT32_MAX)
    fail(file, pointer, "expected an integer of at least " + std::to_string(min));
  return static_cast<int>(n);
}

std::string read_text(const json& v, const std::filesystem::path& file,
                      const std::string& pointer) {
  if (!v.is_string()) fail(file, pointer, "expected a string");
  return v.get<std::string>();
}

// What the HTTP client would request: the configuration says so at load, not at the first fetch.
bool is_web_address(const std::string& text) {
  return Http::allowed(text);
}

// An address a feed may download from; the empty text leaves the feed without one.
std::string read_feed_link(const json& v, const std::filesystem::path& file,
                           const std::string& pointer) {
  std::string link = read_text(v, file, pointer);
  if (!link.empty() && !is_web_address(link))
    fail(file, pointer, "expected an http:// or https:// address, or \"\" for none");
  return link;
}

}  // namespace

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

bool PlatformConfig::remote_config_is_url() const {
  return remote_config && remote_config->find("://") != std::string::npos;
}

PlatformConfig PlatformConfig::load(const std::filesystem::path& file) {
  std::string text;
  try {
    text = read_regular_file(file, kMaxTextFileBytes);
  } catch (const FileReadError& e) {
    throw ConfigError(file.string() + ": " + e.what());
  }
  return parse(text, file);
}

PlatformConfig PlatformConfig::parse(const std::string& text, const std::filesystem::path& file) {
  json root;
  try {
    root = parse_json_document(text);
  } catch (const JsonTextError& e) {
    throw ConfigError(file.string() + ": " + e.what());
  }
  if (!root.is_object()) fail(file, "", "expected an object of settings");

  PlatformConfig c;
  using Reader = std::function<void(const json&, const std::string&)>;
  const std::map<std::string, Reader> readers = {
      {"network",
       [&](const json& v, const std::string& p) {
         const std::string kind = v.is_string() ? v.get<std::string>() : std::string();
         if (kind == "wifi")
           c.network = NetworkKind::Wifi;
         else if (kind == "cellular")
           c.network = NetworkKind::Cellular;
         else if (kind == "none")
           c.network = NetworkKind::None;
         else
           fail(file, p, "expected \"wifi\", \"cellular\" or \"none\"");
       }},
      {"pingTarget",
       [&](const json& v, const std::string& p) {
         c.ping_target = read_text(v, file, p);
         if (c.ping_target.empty()) fail(file, p, "expected an address such as \"127.0.0.1\"");
       }},
      {"pingReplyMs",
       [&](const json& v, const std::string& p) { c.ping_reply_ms = read_int(v, file, p, 0); }},
      {"memoryMb",
       [&](const json& v, const std::string& p) { c.memory_mb = read_int(v, file, p, 1); }},
      {"deviceModel",
       [&](const json& v, const std::string& p) { c.device_model = read_text(v, file, p); }},
      {"osText", [&](const json& v, const std::string& p) { c.os_text = read_text(v, file, p); }},
      {"apiLevel",
       [&](const json& v, const std::string& p) { c.api_level = read_int(v, file, p, 0); }},
      {"packageId",
       [&](const json& v, const std::string& p) { c.package_id = read_text(v, file, p); }},
      {"remoteConfig",
       [&](const json& v, const std::string& p) {
         if (v.is_null()) return;
         std::string source = read_text(v, file, p);
         if (source.find("://") != std::string::npos) {
           // A publisher's own server; the repository's configurations stay on loopback, which
           // a test of config/ holds them to.
           if (!is_web_address(source))
             fail(
                 file, p,
                 "expected an http:// or https:// address or a file path (got \"" + source + "\")");
         } else {
           if (source.empty()) fail(file, p, "expected a file path or an http(s):// address");
           const std::filesystem::path path(source);
           if (path.is_relative()) source = (file.parent_path() / path).lexically_normal().string();
         }
         c.remote_config = source;
       }},
      {"adNetworkProfile",
       [&](const json& v, const std::string& p) {
         const std::filesystem::path path(read_text(v, file, p));
         if (path.empty()) fail(file, p, "expected the path of an ad-network profile");
         c.ad_network_profile =
             path.is_relative() ? (file.parent_path() / path).lexically_normal() : path;
       }},
      {"analyticsEnabled",
       [&](const json& v, const std::string& p) {
         if (!v.is_boolean()) fail(file, p, "expected true or false");
         c.analytics_enabled = v.get<bool>();
       }},
      {"analyticsUrl",
       [&](const json& v, const std::string& p) {
         if (v.is_null()) return;
         std::string url = read_text(v, file, p);
         if (!is_web_address(url))
           fail(file, p, "expected an http:// or https:// address (got \"" + url + "\")");
         c.analytics_url = std::move(url);
       }},
      {"httpConnectTimeoutMs",
       [&](const json& v, const std::string& p) {
         c.http_connect_timeout_ms = read_int(v, file, p, 1);
       }},
      {"httpTimeoutMs",
       [&](const json& v, const std::string& p) { c.http_timeout_ms = read_int(v, file, p, 1); }},
      {"httpMaxBodyBytes",
       [&](const json& v, const std::string& p) {
         c.http_max_body_bytes = read_int(v, file, p, 1);
       }},
      {"logsEnabled",
       [&](const json& v, const std::string& p) {
         if (!v.is_boolean()) fail(file, p, "expected true or false");
         c.logs_enabled = v.get<bool>();
       }},
      {"selfCrossPromoLink",
       [&](const json& v, const std::string& p) {
         c.promo_feeds.self_cross_promo = read_feed_link(v, file, p);
       }},
      {"moreAppsLink",
       [&](const json& v, const std::string& p) {
         c.promo_feeds.more_apps = read_feed_link(v, file, p);
       }},
      {"nativeAdsLink",
       [&](const json& v, const std::string& p) {
         c.promo_feeds.native_ads = read_feed_link(v, file, p);
       }},
      {"gifAdsDropboxLink",
       [&](const json& v, const std::string& p) {
         c.promo_feeds.gif_ads = read_feed_link(v, file, p);
       }},
      {"parentalGate",
       [&](const json& v, const std::string& p) {
         if (!v.is_boolean()) fail(file, p, "expected true or false");
         c.parental_gate = v.get<bool>();
       }},
      {"picturesDir",
       [&](const json& v, const std::string& p) {
         c.pictures_dir = read_text(v, file, p);
         if (c.pictures_dir.empty())
           fail(file, p, "expected a directory (leave the key out for the user's Pictures)");
       }},
  };
  for (const auto& [key, value] : root.items()) {
    const std::string p = pointer_to(key);
    auto it = readers.find(key);
    if (it == readers.end()) fail(file, p, "unknown key \"" + key + "\"");
    it->second(value, p);
  }
  return c;
}

}  // namespace engine
