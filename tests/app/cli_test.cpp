// End to end: the built robot-workshop binary run as a child process, as tools and CI run it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SceneStart.h"
#include "engine/platform/DataDirLock.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Files.h"
#include "tests/support/StateQuery.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using test::object_at;

const std::string kBinary = RW_APP_BINARY;
const std::string kFixtures = std::string(RW_SOURCE_DIR) + "/tests/fixtures/app/";

struct Cli : ::testing::Test {
  test::TempDir dir{"rw-cli"};
  fs::path temp = dir.path();
  fs::path data() const { return temp / "data"; }
  test::ChildResult run(std::vector<std::string> args, test::ChildOptions options = {}) {
    args.insert(args.begin(), {"--data-dir", data().string()});
    if (options.cwd.empty()) options.cwd = RW_SOURCE_DIR;
    return test::run_child(kBinary, args, options);
  }
};

std::string first_build_scene() {
  const json build =
      json::parse(test::read_fixture(std::string(RW_SOURCE_DIR) + "/assets/build.json"));
  for (const auto& s : build["scenes"])
    if (s["index"] == 0) return s["name"];
  return {};
}

TEST_F(Cli, HeadlessRunDumpsSixtyFramesOfTheFirstBuildScene) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--headless", "--seconds", "1", "--dump-state", "-"},
        std::vector<std::string>{"--headless", "--dump-state", "-"}}) {  // 1 s by default
    const auto r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const json state = json::parse(r.out);
    EXPECT_EQ(state["time"]["frame"], 60);
    EXPECT_EQ(state["time"]["real"], 1.0);
    EXPECT_EQ(state["scene"]["name"], first_build_scene());
    EXPECT_EQ(state["scene"]["buildIndex"], 0);
    EXPECT_EQ(state["quit"], false);
  }
  // A run that goes ahead keeps its log and settings in the data directory.
  EXPECT_TRUE(fs::exists(data() / "log.txt"));
  EXPECT_TRUE(fs::exists(data() / "settings.db"));
}

TEST_F(Cli, LoadErrorsExitTwoWithOneLineNamingTheFileAndWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string named;  // what the error line must contain
  };
  const std::string f = kFixtures;
  // Made here: a fixture of 15000 levels or 10^6 characters would only weigh on the repository.
  const fs::path deep = temp / "deep.scene.json", long_text = temp / "long-text.scene.json";
  std::string nested;
  for (int i = 0; i < 15000; ++i) nested += R"({"name": "N", "children": [)";
  for (int i = 0; i < 15000; ++i) nested += "]}";
  std::ofstream(deep) << R"({"name": "Deep", "objects": [)" << nested << "]}";
  std::ofstream(long_text) << R"({"name": "Long", "objects": [{"name": "T", "components": [)"
                           << R"({"type": "Text", "text": ")" << std::string(1000000, 'a')
                           << R"("}]}]})";
  const std::vector<Case> cases = {
      {{"--scene-file", "missing.json"}, "missing.json"},
      {{"--scene-file", f + "broken-syntax.scene.json"}, "broken-syntax.scene.json"},
      {{"--scene-file", f + "unknown-type.scene.json"}, "unknown-type.scene.json"},
      {{"--scene", "No_Such_Scene"}, "No_Such_Scene"},
      {{"--scene-file", f + "huge-svg.scene.json"},
       "huge-svg.scene.json: /objects/1/components/0/sprite: art/coin.svg: \"size\" is 30000 x "
       "30000 pixels, above the limit"},
      {{"--script", "missing.script.json"}, "missing.script.json"},
      {{"--script", f + "broken-syntax.script.json"}, "broken-syntax.script.json"},
      {{"--script", f + "unknown-key.script.json"}, "unknown-key.script.json: /0/seconds"},
      {{"--script", f + "unknown-type.script.json"}, "NoSuchThing"},
      {{"--config", f + "unknown-key.config.json"}, "unknown-key.config.json: /colour"},
      {{"--config", f + "bad-network.config.json"}, "bad-network.config.json: /network"},
      {{"--config", "missing.config.json"}, "missing.config.json"},
      {{"--config", f + "huge-number.config.json"},
       "huge-number.config.json: /pingReplyMs: the number 1e400 is out of range"},
      {{"--script", f + "huge-number.script.json"},
       "huge-number.script.json: /1/at: the number 1e400 is out of range"},
      {{"--config", "/dev/zero"}, "/dev/zero: not a regular file"},
      {{"--script", "/dev/zero"}, "/dev/zero: not a regular file"},
      {{"--scene-file", "/dev/zero"}, "/dev/zero: not a regular file"},
      {{"--scene-file", deep.string()}, "deep.scene.json: /objects/0/children/0/children/0"},
      {{"--scene-file", deep.string()}, "nest deeper than 256 levels"},
      {{"--scene-file", long_text.string()},
       "long-text.scene.json: /objects/0/components/0/text: a text of 1000000 characters; texts "
       "hold at most 2000"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless", "--dump-state", "-"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = run(args);
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_FALSE(fs::exists(data())) << "the data directory was created";
  }
}

TEST_F(Cli, ArgumentErrorsExitTwoAndHelpListsEveryOption) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--bogus"}, std::vector<std::string>{"--seconds", "-1"},
        std::vector<std::string>{"--seconds", "soon"},
        std::vector<std::string>{"--scene", "A", "--scene-file", "b.json"}}) {
    const auto r = run(args);
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  const auto help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option :
       {"--headless", "--data-dir", "--config", "--scene ", "--scene-file", "--script", "--seconds",
        "--seed", "--screenshot", "--dump-state", "--check", "--help"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  EXPECT_FALSE(fs::exists(data()));
}

TEST_F(Cli, ScriptCallStepsShowInTheDumpAndTheRunLastsOneSecondPastTheLastStep) {
  const auto r = run({"--headless", "--scene-file", kFixtures + "door.scene.json", "--script",
                      kFixtures + "call.script.json", "--dump-state", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json state = json::parse(r.out);
  EXPECT_EQ(state["time"]["frame"], 90);  // last step at 0.5 s, plus one second
  EXPECT_EQ(state["scene"]["name"], "Door Test");
  EXPECT_EQ(state["scene"]["buildIndex"], -1);
  const json* door = object_at(state, "/Room/Door");
  const json* lamp = object_at(state, "/Lamp");
  ASSERT_TRUE(door && lamp);
  EXPECT_EQ((*door)["active"], false);
  EXPECT_EQ((*lamp)["active"], true);
  EXPECT_EQ((*door)["position"], json::array({1.75, -2.0, 0.0}));
  bool skipped = false;
  for (const auto& line : state["log"])
    skipped |= line.get<std::string>().find("/Nowhere") != std::string::npos;
  EXPECT_TRUE(skipped) << state["log"];
}

TEST_F(Cli, SameSeedAndScriptGiveByteIdenticalDumps) {
  std::string dumps[2];
  for (int i = 0; i < 2; ++i) {
    const fs::path dir = temp / ("run" + std::to_string(i));
    const fs::path dump = temp / ("dump" + std::to_string(i) + ".json");
    const auto r = test::run_child(kBinary,
                                   {"--headless", "--data-dir", dir.string(), "--seed", "7",
                                    "--scene-file", kFixtures + "door.scene.json", "--script",
                                    kFixtures + "call.script.json", "--dump-state", dump.string()},
                                   {.cwd = RW_SOURCE_DIR, .env = {}});
    ASSERT_EQ(r.status, 0) << r.err;
    dumps[i] = test::read_file(dump);
  }
  EXPECT_FALSE(dumps[0].empty());
  EXPECT_EQ(dumps[0], dumps[1]);
}

TEST_F(Cli, QuitStepEndsTheRunAtItsFrame) {
  const auto r = run({"--headless", "--seconds", "5", "--script", kFixtures + "quit.script.json",
                      "--dump-state", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json state = json::parse(r.out);
  EXPECT_EQ(state["time"]["frame"], 15);
  EXPECT_EQ(state["quit"], true);
}

TEST_F(Cli, WithoutADisplayAWindowRunSaysToUseHeadless) {
  const auto r = run({"--seconds", "1"}, {.cwd = {},
                                          .env = {{"DISPLAY", std::nullopt},
                                                  {"WAYLAND_DISPLAY", std::nullopt},
                                                  {"SDL_VIDEODRIVER", std::nullopt}}});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(data()));
}

// A second copy on a data directory that a running game holds refuses with one line, before it
// opens a window: no renderer report, no flash of a second window.
TEST_F(Cli, ASecondCopyRefusesBeforeAnyWindowWithOneLine) {
  fs::create_directories(data());
  const engine::DataDirLock first = engine::DataDirLock::acquire(data());
  ASSERT_TRUE(first.held()) << first.problem();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--seconds", "1"}, {"--headless", "--seconds", "1"}}) {
    SCOPED_TRACE(args[0]);
    const auto r = run(args, {.cwd = {}, .env = {{"SDL_VIDEODRIVER", "dummy"}}});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("another copy of the game is running"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("renderer"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(data() / "log.txt")) << "the running copy's files are left alone";
}

TEST_F(Cli, CheckValidatesEveryBuildScene) {
  const auto good = run({"--check"});
  EXPECT_EQ(good.status, 0) << good.err;

  // A build of its own in the working directory, whose second scene is broken.
  fs::create_directories(temp / "game" / "assets" / "scenes");
  std::ofstream(temp / "game" / "assets" / "build.json")
      << R"({"scenes": [{"index": 0, "name": "Startup", "file": "scenes/a.scene.json"},
                        {"index": 1, "name": "Unknown Type", "file": "scenes/b.scene.json"}]})";
  std::ofstream(temp / "game" / "assets" / "scenes" / "a.scene.json")
      << R"({"name": "Startup", "objects": []})";
  fs::copy_file(kFixtures + "unknown-type.scene.json",
                temp / "game" / "assets" / "scenes" / "b.scene.json");
  const auto bad = run({"--check"}, {.cwd = temp / "game", .env = {}});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("b.scene.json"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("NoSuchComponent"), std::string::npos) << bad.err;
  EXPECT_FALSE(fs::exists(data()));
}

}  // namespace
