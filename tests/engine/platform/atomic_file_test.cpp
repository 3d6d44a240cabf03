// The whole-file writers: the file beside the target is always made new, so a link planted
// under its name (or a kill's leftover) is never written through; a new file never replaces one;
// and what kills leave is recognised and swept, links included, without following them.
#include "engine/platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;

TEST(AtomicFile, APlantedLinkOrALeftoverBesideTheFileIsNeverWrittenThrough) {
  TempDir dir;
  const fs::path outside = dir.write("outside/secret.txt", "keep me");
  fs::create_directories(dir.path() / "pictures");
  const fs::path target = dir.path() / "pictures" / "TempImages1.png";
  fs::create_symlink(outside, target.string() + ".part");
  dir.write("pictures/TempImages1.png.1.part", "left by a kill");
  ASSERT_TRUE(write_file_atomic(target, "picture"));
  EXPECT_EQ(read_file(target), "picture");
  EXPECT_EQ(read_file(outside), "keep me") << "the write went through the planted link";
  EXPECT_TRUE(fs::is_symlink(target.string() + ".part"));
  EXPECT_FALSE(fs::is_symlink(target));
  // Every name beside it taken: the write fails and the target stays as it was.
  for (int n = 2; n < 64; ++n)
    fs::create_symlink(outside, target.string() + "." + std::to_string(n) + ".part");
  EXPECT_FALSE(write_file_atomic(target, "other"));
  EXPECT_EQ(read_file(target), "picture");
  EXPECT_EQ(read_file(outside), "keep me");
}

TEST(AtomicFile, ANewFileNeverReplacesAnything) {
  TempDir dir;
  const fs::path file = dir.path() / "a.png";
  EXPECT_EQ(write_new_file(file, "first"), NewFile::Written);
  EXPECT_EQ(write_new_file(file, "second"), NewFile::Taken);
  EXPECT_EQ(read_file(file), "first");
  // A dangling link is a taken name too: writing there would create its target.
  fs::create_symlink(dir.path() / "nowhere", dir.path() / "b.png");
  EXPECT_EQ(write_new_file(dir.path() / "b.png", "x"), NewFile::Taken);
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
  EXPECT_EQ(write_new_file(dir.path() / "no-folder" / "c.png", "x"), NewFile::Failed);
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_FALSE(is_partial_file_name(e.path().filename().string())) << e.path();
}

TEST(AtomicFile, TheSweepRemovesHalfWrittenFilesAndLinksOnly) {
  TempDir dir;
  const fs::path outside = dir.write("outside/keep.part", "not in the swept folder");
  dir.write("data/settings.db", "store");
  dir.write("data/remote-config.json.part", "{\"half");
  dir.write("data/SelfCrossPromo_0.png.3.part", "half");
  dir.write("data/SelfCrossPromo_0.png.new", "staged, not partial");
  fs::create_symlink(outside, dir.path() / "data" / "planted.part");
  fs::create_directories(dir.path() / "data" / "folder.part");
  EXPECT_EQ(sweep_partial_files(dir.path() / "data"), 3u);
  EXPECT_TRUE(fs::exists(dir.path() / "data" / "settings.db"));
  EXPECT_TRUE(fs::exists(dir.path() / "data" / "SelfCrossPromo_0.png.new"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "data" / "folder.part"));
  EXPECT_EQ(read_file(outside), "not in the swept folder");
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "data" / "planted.part")));
  EXPECT_EQ(sweep_partial_files(dir.path() / "missing"), 0u);
}

}  // namespace
}  // namespace engine
