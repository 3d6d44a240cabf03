// One run of the robot-workshop binary as a player's headless run: a data directory of its own,
// the test configuration, an optional scene, script, length, seed and screenshot, and the state
// dump read back. The command line is built here once for every end-to-end test.
//
//   test::TempDir dir("rw-e2e");
//   const auto run = test::run_headless(RW_APP_BINARY, dir, {.script = "tests/e2e/x.script.json",
//                                                            .seconds = 12});
//   ASSERT_EQ(run.status(), 0) << run.child.err;
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace test {

struct HeadlessRun {
  std::string scene{};              // --scene; empty: the build's first scene
  std::string script{};             // --script, relative to the repository
  std::optional<double> seconds{};  // --seconds; none: the binary's default
  std::optional<int> seed{};        // --seed; none: the binary's default
  std::string config = "config/test.json";
  std::filesystem::path screenshot{};  // --screenshot when set
};

struct HeadlessResult {
  ChildResult child;
  std::filesystem::path dump;  // the --dump-state file
  nlohmann::json state;        // its contents; null when the run wrote none

  int status() const { return child.status; }
};

// The run's data directory is `dir`/data and its dump `dir`/state.json.
inline HeadlessResult run_headless(const std::string& binary, const TempDir& dir,
                                   const HeadlessRun& run) {
  HeadlessResult result;
  result.dump = dir / "state.json";
  std::vector<std::string> args = {"--headless", "--config", run.config, "--data-dir",
                                   (dir / "data").string()};
  auto add = [&](const char* option, const std::string& value) {
    if (value.empty()) return;
    args.push_back(option);
    args.push_back(value);
  };
  add("--scene", run.scene);
  add("--script", run.script);
  if (run.seconds) add("--seconds", std::to_string(*run.seconds));
  if (run.seed) add("--seed", std::to_string(*run.seed));
  add("--screenshot", run.screenshot.string());
  add("--dump-state", result.dump.string());
  result.child = run_child(binary, args);
  if (std::ifstream in{result.dump}) {
    try {
      result.state = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
      throw std::runtime_error(result.dump.string() + ": " + e.what());
    }
  }
  return result;
}

}  // namespace test
