// Helper program for the crash test: counts upward under one key, printing each value to stdout
// only after set_int has returned, until the test kills it.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/platform/SettingsStore.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SETTINGS_FILE\n", argv[0]);
    return 2;
  }
  engine::Log log;
  auto store = engine::SettingsStore::open(argv[1], log);
  for (int32_t value = store->get_int("counter") + 1;; ++value) {
    store->set_int("counter", value);
    // One write(2) per line: a pipe write this small is atomic, so the test never reads half
    // a number, and nothing sits in a stdio buffer when the kill arrives.
    const std::string line = std::to_string(value) + "\n";
    if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      return 3;
    }
  }
}
