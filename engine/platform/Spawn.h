// Starting a desktop helper (xdg-open, systemd-run) with an argument vector, never a shell, and
// reaping it off the main thread so no frame waits and no zombie is left behind.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Looks `argv[0]` up on PATH and starts it; false when it could not be started. `on_exit`, when
// given, gets the exit status on the reaping thread (a normal exit only).
bool spawn_detached(const std::vector<std::string>& argv,
                    std::function<void(int exit_status)> on_exit = {});

// Whether `program` is an executable file in a directory of PATH.
bool on_path(const std::string& program);

}  // namespace engine
