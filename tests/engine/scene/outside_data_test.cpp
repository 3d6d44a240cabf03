// Scene files from outside the team: numbers beyond any range, nesting that would exhaust the
// stack, asset paths that leave the asset folder or name devices. Each is one error line naming
// the file, the JSON pointer and the limit, and nothing is built; no line repeats a file's bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/platform/FileRead.h"
#include "engine/platform/JsonReader.h"
#include "engine/platform/LoadError.h"
#include "engine/scene/SceneParser.h"
#include "tests/engine/scene/SceneTypes.h"

namespace scenetest {
namespace {

namespace fs = std::filesystem;

// Written into files that the cases point at or beside, then searched for in the error text, so a
// message that quoted what it had read would fail the test.
constexpr const char* kSecret = "PRIVATE-BYTES-OF-ANOTHER-FILE";

std::string scene_with(const std::string& components) {
  return R"({"name": "X", "objects": [{"name": "A", "components": [)" + components + "]}]}";
}

// The path is pasted into the JSON unescaped, so it must hold no quote or backslash.
std::string sign_words(const std::string& path) {
  return scene_with(R"({"type": "Sign", "words": ")" + path + R"("})");
}

// Objects each holding the next in "children", `depth` objects in all.
std::string nested_scene(int depth) {
  // Built with two loops rather than recursion, so 15000 levels cost the test no stack. Each pass
  // opens an object and its list, and each closing pass shuts both.
  std::string text = R"({"name": "X", "objects": [)";
  for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

// Counts from 1, as nested_scene does: depth 1 is "/objects/0" and depth 3 is
// "/objects/0/children/0/children/0".
std::string children_pointer(int depth) {
  std::string p = "/objects/0";
  for (int i = 1; i < depth; ++i) p += "/children/0";
  return p;
}

// The label also becomes the test's name, so labels must stay distinct. Pointer and problem are
// compared whole, not searched for.
struct OutsideCase {
  std::string label;
  std::string text;
  std::string pointer;
  std::string problem;
};

std::vector<OutsideCase> cases() {
  const std::string kRange =
      " is out of range (numbers must be finite, at most about 1.8e308 in size)";
  const std::string kOutside =
      "secret.txt: \"..\" leaves the asset folder; asset paths stay inside it";
  // Object k is open container 2k + 1: the scene and "objects" come first, then two per level.
  // Object 65 is only the 131st, so the object limit answers there; object 128 is the 257th and
  // meets the container limit. Likewise 1e400 overflows a double, while 1e300 fits one and fails
  // only on its way into a float field.
  return {
      {"number beyond a double in a position",
       R"({"name": "X", "objects": [{"name": "A", "position": [1e400, 0]}]})",
       "/objects/0/position/0", "the number 1e400" + kRange},
      {"number beyond a double in a field", scene_with(R"({"type": "Spinner", "speed": -2e999})"),
       "/objects/0/components/0/speed", "the number -2e999" + kRange},
      {"number beyond a float in a float field",
       scene_with(R"({"type": "Spinner", "speed": 1e300})"), "/objects/0/components/0/speed",
       "a number out of the range of a float (about 3.4e38)"},
      {"objects one level deeper than allowed", nested_scene(kMaxSceneDepth + 1),
       children_pointer(kMaxSceneDepth + 1), "objects nest deeper than 64 levels of \"children\""},
      {"15000 levels of children", nested_scene(15000),
       // The 257th open container: the scene, "objects", then an object and its "children" in
       // turn, so it is the object at depth 128.
       children_pointer(128), "lists and objects nest deeper than 256 levels"},
      {"absolute asset path", sign_words("/etc/hostname"), "/objects/0/components/0/words",
       "/etc/hostname: absolute; asset paths are relative to the asset folder, e.g. "
       "\"art/coin.svg\""},
      {"device as asset path", sign_words("/dev/zero"), "/objects/0/components/0/words",
       "/dev/zero: absolute; asset paths are relative to the asset folder, e.g. \"art/coin.svg\""},
      {"parent step out of the folder", sign_words("../secret.txt"),
       "/objects/0/components/0/words", "../" + kOutside},
      {"parent step that comes back in", sign_words("sub/../hello.txt"),
       "/objects/0/components/0/words",
       "sub/../hello.txt: \"..\" leaves the asset folder; asset paths stay inside it"},
      {"link to a file outside", sign_words("leak.txt"), "/objects/0/components/0/words",
       "leak.txt: leads outside the asset folder through a link"},
      {"link to a device", sign_words("zero"), "/objects/0/components/0/words",
       "zero: leads outside the asset folder through a link"},
      {"folder as asset", sign_words("sub"), "/objects/0/components/0/words",
       "sub: not a regular file (devices, pipes and folders are not assets)"},
      {"pipe as asset", sign_words("pipe"), "/objects/0/components/0/words",
       "pipe: not a regular file (devices, pipes and folders are not assets)"},
      {"asset larger than its kind allows", sign_words("big.txt"), "/objects/0/components/0/words",
       "big.txt: larger than the limit of 1 KB"},
  };
}

// gtest finds this by argument-dependent lookup, so it must stay in OutsideCase's namespace;
// without it a failure would dump the struct's raw bytes.
void PrintTo(const OutsideCase& c, std::ostream* os) {
  *os << c.label;
}

class OutsideScene : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(OutsideScene, IsOneLineNamingFilePointerAndLimitAndBuildsNothing) {
  const OutsideCase& c = GetParam();
  TempDir dir;
  // The asset root lies one folder below the temporary directory, which puts secret.txt outside it
  // yet within reach of ".." and of a link.
  const fs::path root = dir / "assets";
  // This file exists so that "sub/../hello.txt" names a real asset and is refused for its ".."
  // alone.
  dir.write("assets/hello.txt", "hi");
  dir.write("assets/sub/inner.txt", kSecret);
  // The text decoder in register_types passes a limit of 1024 bytes, which 2000 exceeds.
  dir.write("assets/big.txt", std::string(2000, 'x'));
  dir.write("secret.txt", kSecret);
  fs::create_symlink(dir / "secret.txt", root / "leak.txt");
  fs::create_symlink("/dev/zero", root / "zero");
  // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(mkfifo((root / "pipe").c_str(), 0600), 0);
  const auto file = dir.write("assets/case.scene.json", c.text);

  Game game(GameOptions{.headless = true, .seed = 1, .asset_root = root.string()});
  register_types(game);
  try {
    parse_scene(file, game.types(), game.assets());
    // FAIL returns from the test body, so the two checks after the catch run only when a LoadError
    // was thrown.
    FAIL() << c.label << ": parsed without an error";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.file, file.string());
    EXPECT_EQ(e.pointer, c.pointer);
    EXPECT_EQ(e.problem, c.problem);
    const std::string what = e.what();
    EXPECT_EQ(what.find('\n'), std::string::npos);
    EXPECT_EQ(what.find(kSecret), std::string::npos) << what;
  }
  EXPECT_EQ(game.world().object_count(), 0u);
  // The error travels in the exception alone; the parser logs nothing as well.
  EXPECT_TRUE(game.log().lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, OutsideScene, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return case_name(info.param.label); });

TEST(OutsideSceneFile, ObjectsAtTheDepthLimitLoad) {
  TempDir dir;
  // The last depth that passes; the table's case with one object more is refused.
  const auto file = dir.write("deep.scene.json", nested_scene(kMaxSceneDepth));
  Game game(GameOptions{.headless = true, .seed = 1, .asset_root = dir.path().string()});
  register_types(game);
  const ParsedScene scene = parse_scene(file, game.types(), game.assets());
  // Nested objects count too, so this is the full depth and not the single top-level object.
  EXPECT_EQ(scene.object_count(), static_cast<std::size_t>(kMaxSceneDepth));
}

// A scene file is read only when it is a regular file of bounded size: a device would never end.
TEST(OutsideSceneFile, DevicesAndHugeFilesAreNotRead) {
  TempDir dir;
  const auto huge = dir / "huge.scene.json";
  const auto pipe = dir / "pipe.scene.json";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // Grows an empty file to one byte past the limit without writing 16 MB of text; the added bytes
  // read as zeros.
  fs::resize_file(dir.write("huge.scene.json", ""), engine::kMaxTextFileBytes + 1);
  const std::vector<std::pair<fs::path, std::string>> table = {
      {"/dev/zero", "/dev/zero: not a regular file (devices, pipes and folders are not read)"},
      {pipe, pipe.string() + ": not a regular file (devices, pipes and folders are not read)"},
      {dir.path(),
       dir.path().string() + ": not a regular file (devices, pipes and folders are not read)"},
      {huge, huge.string() + ": larger than the limit of 16 MB"},
  };
  for (const auto& [path, expected] : table) {
    try {
      read_text_file(path);
      // Unlike FAIL, this lets the loop go on to the remaining paths.
      ADD_FAILURE() << path << " was read";
    } catch (const LoadError& e) {
      EXPECT_EQ(std::string(e.what()), expected);
    }
  }
}

}  // namespace
}  // namespace scenetest
