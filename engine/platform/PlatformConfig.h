// PlatformConfig: what the platform services would otherwise read from the machine (network
// kind, ping, memory, device and OS texts, package id), plus where remote configuration comes
// from, whether analytics records, whether links out wait for a grown-up and where shared
// pictures go. Read from a JSON file named by --config, which may hold keys of the layers above
// the engine too: they hand their readers in.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class JsonValue;

enum class NetworkKind { Wifi, Cellular, None };

const char* network_kind_name(NetworkKind kind);

// Readers of the keys that a layer above the engine keeps in the same file, by key; each is
// given the key's value and fails through it (JsonValue::fail), as the engine's own keys do.
using ConfigKeyReaders = std::map<std::string, std::function<void(const JsonValue&)>, std::less<>>;

// Every optional field left empty means "ask the machine".
struct PlatformConfig {
  // "network": "wifi" | "cellular" | "none".
  std::optional<NetworkKind> network;
  // "pingTarget": the address the connectivity check pings.
  std::string ping_target = "127.0.0.1";
  // "pingReplyMs": answer every ping with this reply time instead of sending one.
  std::optional<int> ping_reply_ms;
  // "memoryMb": system memory in megabytes.
  std::optional<int> memory_mb;
  // "deviceModel", "osText" (the operating system's description), "apiLevel".
  std::optional<std::string> device_model;
  std::optional<std::string> os_text;
  std::optional<int> api_level;
  // "packageId": the app's own store package id.
  std::optional<std::string> package_id;
  // "remoteConfig": a JSON file (relative paths are taken from the configuration file's
  // directory) or an http:// address on the loopback interface.
  std::optional<std::string> remote_config;
  // "analyticsEnabled": whether analytics events are recorded.
  bool analytics_enabled = true;
  // "analyticsUrl": where queued analytics events are posted in batches (an http:// address on
  // the loopback interface); none: events stay queued in the data directory.
  std::optional<std::string> analytics_url;
  // "httpConnectTimeoutMs", "httpTimeoutMs", "httpMaxBodyBytes": the HTTP client's limits for
  // every request (connect, whole transfer, body size); unset keeps the engine's defaults.
  std::optional<int> http_connect_timeout_ms;
  std::optional<int> http_timeout_ms;
  std::optional<int> http_max_body_bytes;
  // "adNetworkProfile": the simulated ad network's profile (config/ads/*.json); relative paths
  // are taken from the configuration file's directory. Unset: every ad load fills.
  std::optional<std::filesystem::path> ad_network_profile;
  // "logsEnabled": whether this build writes a log at all; a release configuration sets it off
  // and the start-up scene's DisableLogs applies it.
  bool logs_enabled = true;
  // "parentalGate": whether a grown-up's answer is asked before a link leaves the game.
  bool parental_gate = true;
  // "picturesDir": where shared pictures are saved (relative paths are taken from the data
  // directory); empty means the user's pictures directory (DataDirs::default_pictures).
  std::string pictures_dir;

  // Reads and validates a file; every key must be the engine's or one of `more`. Throws
  // LoadError naming the file, the key's JSON pointer and the problem.
  static PlatformConfig load(const std::filesystem::path& file, const ConfigKeyReaders& more = {});
  // The same from text already read; `file` only names the source in errors and anchors
  // relative paths.
  static PlatformConfig parse(const std::string& text, const std::filesystem::path& file,
                              const ConfigKeyReaders& more = {});

  bool remote_config_is_url() const;
};

}  // namespace engine
