// Golden replays: a shipped scene played from its script by the real binary must give exactly the
// state dump committed next to it, byte for byte. Any change in what the game does shows up here;
// when a change is meant, regenerate with RW_UPDATE_GOLDEN=1 and read the diff before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/Files.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Replay {
  const char* scene;
  const char* script;
  double seconds;
  const char* golden;
};

// The JSON pointer of the first value where two dumps part, in document order.
std::string first_difference(const nlohmann::json& want, const nlohmann::json& got,
                             const std::string& at = "") {
  if (want.type() != got.type()) return at.empty() ? "/" : at;
  if (want.is_object()) {
    for (auto it = want.begin(); it != want.end(); ++it) {
      if (!got.contains(it.key())) return at + "/" + it.key();
      const std::string d = first_difference(*it, got[it.key()], at + "/" + it.key());
      if (!d.empty()) return d;
    }
    for (auto it = got.begin(); it != got.end(); ++it)
      if (!want.contains(it.key())) return at + "/" + it.key();
    return {};
  }
  if (want.is_array()) {
    const std::size_t n = std::min(want.size(), got.size());
    for (std::size_t i = 0; i < n; ++i) {
      const std::string d = first_difference(want[i], got[i], at + "/" + std::to_string(i));
      if (!d.empty()) return d;
    }
    return want.size() == got.size() ? std::string() : at + "/" + std::to_string(n);
  }
  return want == got ? std::string() : (at.empty() ? "/" : at);
}

TEST(GoldenReplay, ShippedScenesReplayToTheCommittedState) {
  const Replay replays[] = {
      {"Assembler", "tests/e2e/assembler.script.json", 40, "assembler.state.json"},
      {"Armor", "tests/e2e/armor.script.json", 38, "armor.state.json"},
  };
  for (const Replay& r : replays) {
    SCOPED_TRACE(r.scene);
    test::TempDir dir("rw-golden");
    const auto result =
        test::run_headless(RW_APP_BINARY, dir,
                           {.scene = r.scene, .script = r.script, .seconds = r.seconds, .seed = 7});
    ASSERT_EQ(result.status(), 0) << result.child.err;
    const fs::path& dump = result.dump;
    const fs::path golden = fs::path("tests/fixtures/golden") / r.golden;
    if (std::getenv("RW_UPDATE_GOLDEN")) {
      fs::copy_file(dump, golden, fs::copy_options::overwrite_existing);
      continue;
    }
    ASSERT_TRUE(fs::exists(golden)) << golden << " is missing: run with RW_UPDATE_GOLDEN=1";
    const std::string got = test::read_file(dump);
    const std::string want = test::read_file(golden);
    if (got == want) continue;
    // The actual dump stays beside the build, where the temporary directory cannot take it.
    const fs::path kept = fs::path(RW_BINARY_DIR) / "golden-actual" / r.golden;
    fs::create_directories(kept.parent_path());
    fs::copy_file(dump, kept, fs::copy_options::overwrite_existing);
    std::string where = "(not JSON)";
    try {
      where = first_difference(nlohmann::json::parse(want), nlohmann::json::parse(got));
    } catch (const nlohmann::json::exception&) {
    }
    ADD_FAILURE() << "the replay differs from " << golden << " first at " << where
                  << "; compare with: diff " << golden << " " << kept;
  }
}

}  // namespace
