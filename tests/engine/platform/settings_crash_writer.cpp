// Helper program for the store's process tests.
//   settings_crash_writer FILE buy   buys lock after lock as Level_Lock does (the unlock and the
//                                    reduced balance in one batch) and prints each lock's number
//                                    only after the batch has committed, until it is killed.
//   settings_crash_writer FILE open  opens the store once: prints "opened", or "refused: ..."
//                                    and exits 2 when another copy holds the data directory.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/SettingsStore.h"
#include "tests/engine/platform/CrashPurchase.h"

namespace {

bool say(const std::string& line) {
  // One write(2) per line: a pipe write this small is atomic, so the test never reads half a
  // line, and nothing sits in a stdio buffer when the kill arrives.
  return write(STDOUT_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

int buy(engine::SettingsStore& store) {
  using namespace engine::testing;
  for (int32_t bought = purchases_made(store);; ++bought) {
    if (!store.commit(purchase(store, bought))) return 4;
    // A write outside any purchase now and then, so single writes are killed too.
    if (bought % 7 == 0 && !store.set_string("StartDate", std::to_string(bought))) return 4;
    if (!say(std::to_string(bought) + "\n")) return 3;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SETTINGS_FILE buy|open\n", argv[0]);
    return 2;
  }
  engine::Log log;
  try {
    auto store = engine::SettingsStore::open(argv[1], log);
    if (std::strcmp(argv[2], "buy") == 0) return buy(*store);
    say("opened\n");
    return 0;
  } catch (const engine::AnotherCopyRunning& e) {
    say(std::string("refused: ") + e.what() + "\n");
    return 2;
  }
}
