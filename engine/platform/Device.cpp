/*
 * Fills a DeviceInfo from the running Linux system; a value that cannot be read keeps the default
 * set in the struct.
 */
#include "engine/platform/Device.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

namespace engine {

DeviceInfo DeviceInfo::from_machine() {
  DeviceInfo info;
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  long kb = 0;
  while (meminfo >> key >> kb) {
    if (key == "MemTotal:") {
      info.memory_mb = static_cast<int>(kb / 1024);
      break;
    }
    // Skips the unit after the number, so the next read starts at a key.
    meminfo.ignore(256, '\n');
  }
  utsname u{};
  if (uname(&u) == 0) info.os = std::string(u.sysname) + " " + u.release;
  return info;
}

}  // namespace engine
