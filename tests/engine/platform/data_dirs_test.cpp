// Data directories: the default follows XDG_DATA_HOME, then HOME; ensure() creates both levels;
// the pictures directory follows the configuration, then the user's desktop settings.
#include "engine/platform/DataDirs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "tests/engine/platform/TempDir.h"
#include "tests/support/EnvOverride.h"

namespace engine {
namespace {

using test::EnvOverride;

// An unset, empty or relative XDG_DATA_HOME must all end at the same path under HOME; only an
// absolute one gets the name appended directly.
TEST(DataDirsTest, DefaultFollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/xdg/data", "/home/kid", "/xdg/data/robot-workshop"},
      {nullptr, "/home/kid", "/home/kid/.local/share/robot-workshop"},
      {"", "/home/kid", "/home/kid/.local/share/robot-workshop"},
      {"relative/data", "/home/kid", "/home/kid/.local/share/robot-workshop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    EnvOverride xdg("XDG_DATA_HOME", c.xdg);
    EnvOverride home("HOME", c.home);
    EXPECT_EQ(DataDirs::default_persistent("robot-workshop"), std::filesystem::path(c.expected));
  }
}

TEST(DataDirsTest, EnsureCreatesPersistentAndCacheAndIsRepeatable) {
  testing::TempDir dir;
  // Neither "a" nor "b" exists yet, so ensure() has to make the parents too; its second call must
  // accept what the first one made, since an exception would fail the test.
  const DataDirs dirs{dir / "a" / "b"};
  EXPECT_EQ(dirs.cache(), dir / "a" / "b" / "cache");
  EXPECT_FALSE(std::filesystem::exists(dirs.persistent)) << "nothing exists before ensure()";
  dirs.ensure();
  dirs.ensure();
  EXPECT_TRUE(std::filesystem::is_directory(dirs.persistent));
  EXPECT_TRUE(std::filesystem::is_directory(dirs.cache()));
}

TEST(DataDirsTest, EnsureFailureNamesThePath) {
  testing::TempDir dir;
  // A plain file where a parent directory is needed makes creation fail for every user, root
  // included, which permission bits would not.
  testing::write_file(dir / "file", "not a directory");
  const DataDirs dirs{dir / "file" / "data"};
  try {
    dirs.ensure();
    FAIL() << "expected an exception";
  } catch (const std::filesystem::filesystem_error& e) {
    // Looks only for the part up to "file", so the message may name the data directory or the
    // cache below it.
    EXPECT_NE(std::string(e.what()).find((dir / "file").string()), std::string::npos) << e.what();
  }
}

TEST(DataDirsTest, PicturesFollowTheConfigurationThenTheDesktopsSettings) {
  testing::TempDir dir;
  const auto bin = dir / "bin";
  std::filesystem::create_directories(bin);
  struct Case {
    const char* name;
    std::string setting;
    const char* xdg_pictures;
    // What the stand-in xdg-user-dir prints; null: there is none on the PATH.
    std::optional<std::string> user_dir;
    std::filesystem::path expected;
  };
  // Each case lets one more source drop out: the setting, an absolute XDG_PICTURES_DIR, the tool's
  // output, then Pictures under HOME. Output equal to HOME counts as no answer, so "/home/kid"
  // gives "/home/kid/Pictures".
  const Case cases[] = {
      {"absolute setting", "/srv/shots", "/xdg/pics", "/desk/pics", "/srv/shots"},
      {"relative setting", "Pictures", "/xdg/pics", "/desk/pics", "/data/Pictures"},
      {"environment", "", "/xdg/pics", "/desk/pics", "/xdg/pics"},
      {"relative environment is ignored", "", "pics", "/desk/pics", "/desk/pics"},
      {"desktop settings", "", nullptr, "/desk/pics", "/desk/pics"},
      {"desktop without a pictures folder", "", nullptr, "/home/kid", "/home/kid/Pictures"},
      {"no desktop tool", "", nullptr, std::nullopt, "/home/kid/Pictures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share `bin`; without this the last one would still find the script printing
    // "/home/kid" and pass without testing an absent tool.
    std::filesystem::remove(bin / "xdg-user-dir");
    if (c.user_dir) testing::write_program(bin / "xdg-user-dir", *c.user_dir, 0);
    // Replaces the whole PATH, so a tool installed on the machine cannot answer; the script still
    // runs, as it names /bin/sh in full and echo is built in.
    EnvOverride path("PATH", bin.c_str());
    EnvOverride xdg("XDG_PICTURES_DIR", c.xdg_pictures);
    EnvOverride home("HOME", "/home/kid");
    DataDirs dirs{"/data"};
    dirs.pictures_setting = c.setting;
    EXPECT_EQ(dirs.pictures(), c.expected);
  }
}

}  // namespace
}  // namespace engine
