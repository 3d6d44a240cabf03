// Bytes of a notifications.json from a damaged disk or an older build, read back as a start
// reads it: pending notifications restored or the file forgotten with one line, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/platform/Notifications.h"
#include "fuzz/FuzzFolder.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static FuzzFolder folder("rw-notifications-fuzz");
  const fs::path file = folder.dir / "notifications.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::Log log;
  log.set_stderr(false);
  engine::Notifications n(log);
  n.set_wall_clock([] { return int64_t{1'800'000'000'000}; });
  n.open(file);
  for (const auto& s : n.scheduled())
    engine::Notifications::desktop_command(s, 1'800'000'000'000, "Robot Workshop");
  return 0;
}
