// robot-workshop: the game's executable. See docs/cli.md.
#include <iostream>

#include "app/CommandLine.h"
#include "app/Runner.h"

// Exits with the run's result, unless parsing already settled the status.
int main(int argc, char** argv) {
  app::RunOptions options;
  // Even a status of 0 returns here, before any run.
  if (auto status = app::parse_command_line(argc, argv, options, std::cout, std::cerr))
    return *status;
  return app::run(options, std::cout, std::cerr);
}
