// The command line of robot-workshop (CLI11): every option with a one-line help text.
#pragma once

#include <optional>
#include <ostream>

#include "app/RunOptions.h"

namespace app {

// Fills `options` from argv. Returns an exit status when the program should stop here:
// 0 after printing --help to `out`, 2 after printing one line naming the problem to `err`.
std::optional<int> parse_command_line(int argc, const char* const* argv, RunOptions& options,
                                      std::ostream& out, std::ostream& err);

}  // namespace app
