// What the game may ask of the device: memory, model, operating system, package id, the kind of
// platform, keeping the screen awake. Values come from the platform configuration so tests and
// low-end profiles can stand in for a phone.
#pragma once

#include <string>

namespace engine {

enum class PlatformKind { Android, WindowsEditor, OSXEditor, Other };

struct DeviceInfo {
  // This machine: memory from /proc/meminfo, the kernel's name and release as the OS text.
  static DeviceInfo from_machine();

  int memory_mb = 4096;
  std::string model = "Desktop";
  std::string os = "Linux";
  int api_level = 30;
  // The game's own (AppIdentity), unless the platform configuration names another.
  std::string package_id{};
  PlatformKind kind = PlatformKind::Other;
  // Whether this build keeps a log (a development build) or is quiet (a release build).
  bool logs_enabled = true;
};

class Device {
 public:
  Device() = default;
  explicit Device(DeviceInfo info) : info_(std::move(info)) {}
  const DeviceInfo& info() const { return info_; }
  void set_info(DeviceInfo info) { info_ = std::move(info); }

  // The window backend reads this and keeps the screen saver off while it is set.
  void set_keep_screen_awake(bool on) { keep_awake_ = on; }
  bool keep_screen_awake() const { return keep_awake_; }

 private:
  DeviceInfo info_;
  bool keep_awake_ = false;
};

}  // namespace engine
