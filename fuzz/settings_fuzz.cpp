// Bytes of a settings.db from a damaged disk or an older build, opened as the game opens its
// store: the store either loads what it can or starts fresh; reads never crash.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "fuzz/FuzzFolder.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static FuzzFolder folder("rw-settings-fuzz");
  const fs::path& dir = folder.dir;
  // Moved-aside copies and journals of the last input must not reach the next one.
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  const fs::path file = dir / "settings.db";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::Log log;
  log.set_stderr(false);
  try {
    auto store = engine::SettingsStore::open(file, log);
    store->get_int("HighsSore");
    store->get_string("HighsSore");
    for (const auto& e : store->entries()) store->get_int(e.key);
  } catch (const std::runtime_error&) {
    // A store that cannot be opened is reported to the player by the caller.
  }
  return 0;
}
