// End to end: the built robot-workshop binary run as a child process, as tools and CI run it.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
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

// Both paths come from macros set by the build, so the tests find the binary and the fixtures from
// whatever directory they are started in.
const std::string kBinary = RW_APP_BINARY;
const std::string kFixtures = std::string(RW_SOURCE_DIR) + "/tests/fixtures/app/";

struct Cli : ::testing::Test {
  // Must stay declared before temp, which is initialised from it; members are built in the order
  // of their declaration.
  test::TempDir dir{"rw-cli"};
  fs::path temp = dir.path();
  // The fixture does not create this directory, so whether it exists after a run tells whether the
  // program made it.
  fs::path data() const { return temp / "data"; }
  // Puts the test's own data directory in front of the arguments and runs from the source tree
  // unless the caller names another directory. All runs of one test share the data directory.
  test::ChildResult run(std::vector<std::string> args, test::ChildOptions options = {}) {
    args.insert(args.begin(), {"--data-dir", data().string()});
    if (options.cwd.empty()) options.cwd = RW_SOURCE_DIR;
    return test::run_child(kBinary, args, options);
  }
};

// Takes the name from the build list, so renaming the first scene does not break the test. Gives
// an empty string if no scene has index 0.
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
    // With - as the target the dump goes to standard output. Parsing the whole output also shows
    // that nothing else was printed there.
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
  // Opens 15000 levels and then closes as many, so the file is valid JSON and is refused for its
  // depth, not its syntax.
  for (int i = 0; i < 15000; ++i) nested += R"({"name": "N", "children": [)";
  for (int i = 0; i < 15000; ++i) nested += "]}";
  // The temporary stream closes at the end of the statement, so the file is complete before a run
  // reads it.
  std::ofstream(deep) << R"({"name": "Deep", "objects": [)" << nested << "]}";
  std::ofstream(long_text) << R"({"name": "Long", "objects": [{"name": "T", "components": [)"
                           << R"({"type": "Text", "text": ")" << std::string(1000000, 'a')
                           << R"("}]}]})";
  // Each case checks one piece of the error line. The deep scene therefore appears twice, once for
  // the place and once for the reason. /dev/zero has no end, so it must be refused before anyone
  // tries to read it whole.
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
    // One newline means exactly one line: neither silence nor a second message after the first.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    // The directory is shared by all cases, so once a case creates it, each later case fails here
    // as well; look at the first failure.
    EXPECT_FALSE(fs::exists(data())) << "the data directory was created";
  }
}

TEST_F(Cli, ArgumentErrorsExitTwoAndHelpListsEveryOption) {
  // An unknown option, a negative number, a text where a number belongs, and two options that
  // exclude each other.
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
  // The space after --scene is deliberate: without it, the text would also be found inside
  // --scene-file and a missing --scene would go unnoticed.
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
  // A scene opened from a file has no place in the build list, which the dump shows as -1.
  EXPECT_EQ(state["scene"]["buildIndex"], -1);
  const json* door = object_at(state, "/Room/Door");
  const json* lamp = object_at(state, "/Lamp");
  // object_at gives a null pointer for an object that is not in the dump, so both are checked
  // before they are used.
  ASSERT_TRUE(door && lamp);
  EXPECT_EQ((*door)["active"], false);
  EXPECT_EQ((*lamp)["active"], true);
  EXPECT_EQ((*door)["position"], json::array({1.75, -2.0, 0.0}));
  // A step aimed at an object that does not exist is skipped with a log line. The run goes on and
  // still exits with 0.
  bool skipped = false;
  for (const auto& line : state["log"])
    skipped |= line.get<std::string>().find("/Nowhere") != std::string::npos;
  EXPECT_TRUE(skipped) << state["log"];
}

TEST_F(Cli, SameSeedAndScriptGiveByteIdenticalDumps) {
  std::string dumps[2];
  for (int i = 0; i < 2; ++i) {
    // Each run gets a data directory of its own; in a shared one the second run would start from
    // the settings the first had left.
    const fs::path dir = temp / ("run" + std::to_string(i));
    const fs::path dump = temp / ("dump" + std::to_string(i) + ".json");
    // Called without the fixture's run, which would add its own data directory to the arguments.
    const auto r = test::run_child(kBinary,
                                   {"--headless", "--data-dir", dir.string(), "--seed", "7",
                                    "--scene-file", kFixtures + "door.scene.json", "--script",
                                    kFixtures + "call.script.json", "--dump-state", dump.string()},
                                   {.cwd = RW_SOURCE_DIR, .env = {}});
    ASSERT_EQ(r.status, 0) << r.err;
    dumps[i] = test::read_file(dump);
  }
  // Two empty dumps would be equal too, so the first is checked for content.
  EXPECT_FALSE(dumps[0].empty());
  EXPECT_EQ(dumps[0], dumps[1]);
}

TEST_F(Cli, QuitStepEndsTheRunAtItsFrame) {
  const auto r = run({"--headless", "--seconds", "5", "--script", kFixtures + "quit.script.json",
                      "--dump-state", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json state = json::parse(r.out);
  // Frame 15 is 0.25 s at 60 frames a second, long before the 300 frames that 5 s would give.
  EXPECT_EQ(state["time"]["frame"], 15);
  EXPECT_EQ(state["quit"], true);
}

TEST_F(Cli, WithoutADisplayAWindowRunSaysToUseHeadless) {
  // All three variables are given without a value. SDL_VIDEODRIVER is among them because it can
  // name a driver that works without a display. The empty cwd makes run fill in the source
  // directory.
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
  // The test process itself plays the running copy. The lock must stay in scope for the whole
  // loop, since the children are refused while it is held.
  const engine::DataDirLock first = engine::DataDirLock::acquire(data());
  ASSERT_TRUE(first.held()) << first.problem();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--seconds", "1"}, {"--headless", "--seconds", "1"}}) {
    SCOPED_TRACE(args[0]);
    // SDL's dummy driver needs no display, so the window run cannot fail for lack of one and the
    // lock is left as the reason for the refusal.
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
  // Runs from the source tree, so this checks the game's own build list and scenes.
  const auto good = run({"--check"});
  EXPECT_EQ(good.status, 0) << good.err;

  // A build of its own in the working directory, whose second scene is broken.
  fs::create_directories(temp / "game" / "assets" / "scenes");
  std::ofstream(temp / "game" / "assets" / "build.json")
      << R"({"scenes": [{"index": 0, "name": "Startup", "file": "scenes/a.scene.json"},
                        {"index": 1, "name": "Unknown Type", "file": "scenes/b.scene.json"}]})";
  std::ofstream(temp / "game" / "assets" / "scenes" / "a.scene.json")
      << R"({"name": "Startup", "objects": []})";
  // The copy gets the name that the build list gives for the second scene, so the error must name
  // b.scene.json and not the fixture it came from.
  fs::copy_file(kFixtures + "unknown-type.scene.json",
                temp / "game" / "assets" / "scenes" / "b.scene.json");
  // The working directory decides which assets are checked: here the small build made above, while
  // the first run used the source tree.
  const auto bad = run({"--check"}, {.cwd = temp / "game", .env = {}});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("b.scene.json"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("NoSuchComponent"), std::string::npos) << bad.err;
  EXPECT_FALSE(fs::exists(data()));
}

// A value the game would only refuse while a child plays (a negative price) fails the check,
// every such value is named with its place, and the check still looks at the later scenes.
TEST_F(Cli, CheckReportsEveryValueTheGameWouldRefuse) {
  fs::create_directories(temp / "game" / "assets" / "scenes");
  std::ofstream(temp / "game" / "assets" / "build.json")
      << R"({"scenes": [{"index": 0, "name": "A", "file": "scenes/a.scene.json"},
                        {"index": 1, "name": "B", "file": "scenes/b.scene.json"}]})";
  // Writes a scene with one lock at the given price. Opening the file again empties it, so each
  // case replaces the scenes of the case before.
  auto lock_scene = [&](const char* name, int price) {
    std::ofstream(temp / "game" / "assets" / "scenes" / (std::string(name) + ".scene.json"))
        << R"({"name": ")" << (name[0] == 'a' ? "A" : "B")
        << R"(", "objects": [{"name": "Lock", "components": [{"type": "Level_Lock", "_CoinToUnlock": )"
        << price << "}]}]}";
  };
  // The columns are the two prices, the exit status and the number of error lines. A negative
  // price costs one line, so -5 and -1 give two lines, which shows that the check went on after
  // the first bad scene.
  for (const auto& [a, b, status, lines] :
       {std::tuple{50, 20, 0, 0}, {-5, 20, 2, 1}, {-5, -1, 2, 2}}) {
    SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
    lock_scene("a", a);
    lock_scene("b", b);
    const auto r = run({"--check"}, {.cwd = temp / "game", .env = {}});
    EXPECT_EQ(r.status, status) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), lines) << r.err;
    // The full place is checked when the first scene is the bad one; the line count covers the
    // second.
    if (a < 0) {
      EXPECT_NE(r.err.find("a.scene.json: /objects/0/components/0/_CoinToUnlock: "
                           "_CoinToUnlock -5 is negative"),
                std::string::npos)
          << r.err;
    }
  }
  EXPECT_FALSE(fs::exists(data()));
}

// 74 bytes claiming 60000 x 60000 pixels: the header is read before the decoder allocates
// anything (before, this took 14 GB and 14 s), and the error names the limit.
TEST_F(Cli, APictureWhoseHeaderIsOverTheLimitIsALoadErrorNamingTheLimit) {
  std::string png = "\x89PNG\r\n\x1a\n";
  // PNG stores its numbers with the highest byte first: 60000 is 0xEA60 and goes out as 00 00 EA
  // 60.
  auto be32 = [&](uint32_t v) {
    for (int shift : {24, 16, 8, 0}) png += static_cast<char>((v >> shift) & 0xff);
  };
  // The header chunk's length: 4 bytes of width, 4 of height and the 5 bytes appended below.
  be32(13);
  png += "IHDR";
  be32(60000);
  be32(60000);
  // The length is given explicitly because the text contains zero bytes, and a plain literal would
  // end at the first of them.
  png += std::string("\x08\x06\x00\x00\x00", 5);
  be32(0);  // the checksum is never reached
  be32(17);
  png += "IDAT" + std::string(17, '\0');
  // The first zero fills the data chunk's checksum, the second is the length of the empty end
  // chunk.
  be32(0);
  be32(0);
  png += "IEND";
  be32(0xAE426082u);
  // 8 bytes of signature, 25 for the header chunk, 29 for the data chunk and 12 for the end chunk.
  // A miscounted piece stops the test here.
  ASSERT_EQ(png.size(), 74u);
  const fs::path game = temp / "game";
  fs::create_directories(game / "assets" / "art");
  // Binary mode keeps the bytes as they are, including the line breaks in the signature.
  std::ofstream(game / "assets" / "art" / "bomb.png", std::ios::binary) << png;
  std::ofstream(game / "assets" / "bomb.scene.json")
      << R"({"name": "Bomb", "objects": [{"name": "Big", "components": [
             {"type": "SpriteRenderer", "sprite": {"file": "art/bomb.png"}}]}]})";
  std::ofstream(game / "assets" / "build.json")
      << R"({"scenes": [{"index": 0, "name": "Bomb", "file": "bomb.scene.json"}]})";
  const auto r = run({"--headless"}, {.cwd = game, .env = {}});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("art/bomb.png: the picture's size is 60000 x 60000 pixels, above the limit "
                       "of 8192 pixels a side"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(data()));
}

// A start after a kill: the half-written files it left are removed, nothing else.
TEST_F(Cli, AStartSweepsTheHalfWrittenFilesAKilledRunLeft) {
  // A normal first run creates the data directory with its log and settings, so the second run is
  // an ordinary later start.
  ASSERT_EQ(run({"--headless", "--seconds", "0.1"}).status, 0);
  std::ofstream(data() / "remote-config.json.part") << "{\"half";
  fs::create_directories(data() / "cache" / "raster");
  // Lies two folders down, so the sweep has to go below the top of the data directory.
  std::ofstream(data() / "cache" / "raster" / "0123.rgba.part") << "half";
  std::ofstream(data() / "keep.txt") << "not ours to remove";
  const auto r = run({"--headless", "--seconds", "0.1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(data() / "remote-config.json.part"));
  EXPECT_FALSE(fs::exists(data() / "cache" / "raster" / "0123.rgba.part"));
  EXPECT_TRUE(fs::exists(data() / "keep.txt"));
  // The count of 2 covers the two .part files, so a sweep that also took keep.txt would show here
  // as well.
  EXPECT_NE(test::read_fixture(data() / "log.txt").find("removed 2 half-written file(s)"),
            std::string::npos);
}

// A data directory on a read-only disk, without its cache folder: the game runs on what is
// stored, read-only, and says what is wrong (it said "cannot create the data directory" and
// exited 2). A real read-only mount: root writes through permissions.
TEST_F(Cli, AReadOnlyDataDirectoryWithoutItsCacheRunsReadOnlyAndSaysWhy) {
  // The directory has to exist before the mount, because a file system is mounted onto an existing
  // one.
  fs::create_directories(data());
  // The user is checked first, so without root no mount is tried. Root can be refused as well, for
  // example in a container, and the test is then skipped too.
  if (geteuid() != 0 || mount("tmpfs", data().c_str(), "tmpfs", 0, "size=4m") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  // Unmounts when the test leaves this scope, also after a failed ASSERT, and so before the
  // fixture removes its temporary directory. MNT_DETACH lets the unmount succeed while something
  // still uses the disk.
  struct Unmount {
    fs::path at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{data()};
  // Runs while the disk can still be written, so the settings exist for the later run to read.
  ASSERT_EQ(run({"--headless", "--seconds", "0.1"}).status, 0);
  fs::remove_all(data() / "cache");
  // The remount keeps the contents and turns off writing. It comes after the cache folder is
  // removed, which would be impossible on a read-only disk.
  ASSERT_EQ(mount("tmpfs", data().c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=4m"), 0);
  const auto r = run({"--headless", "--seconds", "0.1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("cannot create the data directory"), std::string::npos) << r.err;
  // The message must carry the system's own reason, so a missing cache folder is reported as a
  // read-only disk and not just as a failure.
  EXPECT_NE(r.err.find("cannot make " + (data() / "cache").string() + " (Read-only file system)"),
            std::string::npos)
      << r.err;
  // The settings are reported separately from the cache, and neither message changes the exit
  // status of 0.
  EXPECT_NE(r.err.find("settings.db cannot be written"), std::string::npos) << r.err;
}

}  // namespace
