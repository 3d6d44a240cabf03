// One run of robot-workshop from its options: check every input, open the data directory, play
// headless or in a window, then write the screenshot and the state dump.
#pragma once

#include <ostream>

#include "app/RunOptions.h"

namespace app {

// Exit status: 0 after a normal end; 2 for a load or argument error (one line on `err`, nothing
// written to the data directory); 1 when the run could not write its screenshot or dump.
int run(const RunOptions& options, std::ostream& out, std::ostream& err);

// Real seconds a headless run lasts: --seconds, else one second after the script's last step.
double headless_seconds(const RunOptions& options, double script_end);

}  // namespace app
