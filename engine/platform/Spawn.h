// Starting a desktop helper (xdg-open, systemd-run) with an argument vector, never a shell, and
// reaping it off the main thread so no frame waits and no zombie is left behind.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Looks `argv[0]` up on PATH and starts it; false when it could not be started.
bool spawn_detached(const std::vector<std::string>& argv);

// Whether `program` is an executable file in a directory of PATH.
bool on_path(const std::string& program);

}  // namespace engine
