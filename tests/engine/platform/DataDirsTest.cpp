// Data directories: the default follows XDG_DATA_HOME, then HOME; ensure() creates both levels.
#include "engine/platform/DataDirs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

// Sets or clears an environment variable for one scope.
class EnvOverride {
 public:
  // Keeps a copy of the old value, since setenv may overwrite the text getenv points to. A null
  // value unsets the variable, while "" sets it to an empty string. The name is stored as a bare
  // pointer, so it must outlive this object.
  EnvOverride(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvOverride() {
    // A variable that was not set before is removed again, not left behind as an empty string.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDirsTest, DefaultFollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // Only an absolute XDG_DATA_HOME counts: unset, empty and relative values all give the path
  // under HOME.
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
    EXPECT_EQ(DataDirs::default_persistent(), std::filesystem::path(c.expected));
  }
}

TEST(DataDirsTest, EnsureCreatesPersistentAndCacheAndIsRepeatable) {
  testing::TempDir dir;
  const DataDirs dirs{dir / "a" / "b"};
  EXPECT_EQ(dirs.cache(), dir / "a" / "b" / "cache");
  EXPECT_FALSE(std::filesystem::exists(dirs.persistent)) << "nothing exists before ensure()";
  dirs.ensure();
  // The second call finds both directories already there and must not throw.
  dirs.ensure();
  EXPECT_TRUE(std::filesystem::is_directory(dirs.persistent));
  EXPECT_TRUE(std::filesystem::is_directory(dirs.cache()));
}

TEST(DataDirsTest, EnsureFailureNamesThePath) {
  testing::TempDir dir;
  // A regular file where a parent directory is needed makes creation fail even for root, whom
  // permissions would not stop.
  testing::write_file(dir / "file", "not a directory");
  const DataDirs dirs{dir / "file" / "data"};
  try {
    dirs.ensure();
    FAIL() << "expected an exception";
  } catch (const std::filesystem::filesystem_error& e) {
    EXPECT_NE(std::string(e.what()).find((dir / "file").string()), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine
