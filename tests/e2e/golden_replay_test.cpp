// Golden replays: a shipped scene played from its script by the real binary must give exactly the
// state dump committed next to it, byte for byte. Any change in what the game does shows up here;
// when a change is meant, regenerate with RW_UPDATE_GOLDEN=1 and read the diff before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Replay {
  const char* scene;
  const char* script;
  const char* seconds;
  const char* golden;
};

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GoldenReplay, ShippedScenesReplayToTheCommittedState) {
  const Replay replays[] = {
      {"Assembler", "tests/e2e/assembler.script.json", "40", "assembler.state.json"},
      {"Armor", "tests/e2e/armor.script.json", "38", "armor.state.json"},
  };
  for (const Replay& r : replays) {
    SCOPED_TRACE(r.scene);
    test::TempDir dir("rw-golden");
    const auto dump = dir / "state.json";
    const auto result = test::run_child(
        RW_APP_BINARY, {"--headless", "--seed", "7", "--config", "config/test.json", "--data-dir",
                        (dir / "data").string(), "--scene", r.scene, "--script", r.script,
                        "--seconds", r.seconds, "--dump-state", dump.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    const fs::path golden = fs::path("tests/fixtures/golden") / r.golden;
    if (std::getenv("RW_UPDATE_GOLDEN")) {
      fs::copy_file(dump, golden, fs::copy_options::overwrite_existing);
      continue;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden << " is missing: run with RW_UPDATE_GOLDEN=1";
    EXPECT_TRUE(read(dump) == read(golden))
        << "the replay differs from " << golden << "; compare with: diff " << golden << " " << dump;
  }
}

}  // namespace
