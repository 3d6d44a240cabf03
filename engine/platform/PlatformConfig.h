// PlatformConfig: what the platform services would otherwise read from the machine (network
// kind, ping, memory, device and OS texts, package id), plus where remote configuration comes
// from, whether analytics records, whether links out wait for a grown-up and where shared
// pictures go. Read from a JSON file named by --config.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

// A configuration file that cannot be used: "<file>: <JSON pointer>: <problem>".
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class NetworkKind { Wifi, Cellular, None };

const char* network_kind_name(NetworkKind kind);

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
  // "parentalGate": whether a grown-up's answer is asked before a link leaves the game.
  bool parental_gate = true;
  // "picturesDir": where shared pictures are saved (relative paths are taken from the data
  // directory); empty means the user's pictures directory (DataDirs::default_pictures).
  std::string pictures_dir;

  // Reads and validates a file; every key must be known. Throws ConfigError.
  static PlatformConfig load(const std::filesystem::path& file);
  // The same from text already read; `file` only names the source in errors and anchors
  // relative paths.
  static PlatformConfig parse(const std::string& text, const std::filesystem::path& file);

  bool remote_config_is_url() const;
};

}  // namespace engine
