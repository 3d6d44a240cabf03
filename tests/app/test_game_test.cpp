#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/SceneStart.h"
#include "engine/core/Reflection.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/TestGame.h"

namespace {

struct Focus : engine::Component {
  std::vector<bool>* seen = nullptr;
  void on_application_focus(bool f) override { seen->push_back(f); }
};

TEST(TestGame, FreshDataDirectoryWithSettingsThatGoesAwayAfterwards) {
  std::filesystem::path dir;
  {
    test::TestGame t;
    dir = t.data_dir();
    EXPECT_TRUE(std::filesystem::exists(dir / "settings.db"));
    EXPECT_TRUE(std::filesystem::exists(dir / "log.txt"));
    EXPECT_TRUE(t.game().headless());
    EXPECT_EQ(t.game().options().seed, 1u);
    t.game().settings().set_int("k", 3);
    t.step(2);
    t.advance(0.5);
    EXPECT_EQ(t.game().clock().frame(), 32);
    EXPECT_EQ(t.state()["settings"]["k"]["int"], 3);
  }
  EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(TestGame, LoadsSceneFilesAndBuildScenesAndFindsObjects) {
  test::TestGame t;
  t.load("tests/fixtures/app/door.scene.json");
  ASSERT_NE(t.find("/Room/Door"), nullptr);
  EXPECT_NE(t.find("/Lamp"), nullptr);  // inactive objects are found too
  EXPECT_EQ(t.find("/Room/Window"), nullptr);
  EXPECT_EQ(t.state()["scene"]["name"], "Door Test");
  t.load("Startup");
  EXPECT_EQ(t.find("/Room"), nullptr);
  EXPECT_EQ(t.state()["scene"]["buildIndex"], 0);
}

// Records pointer hooks; `journal` is shared by every instance of a test.
struct Touchy : engine::Component {
  static inline std::vector<std::string>* journal = nullptr;
  void note(const char* what) { journal->push_back(object().name() + "." + what); }
  void on_pointer_down() override { note("down"); }
  void on_pointer_drag() override { note("drag"); }
  void on_pointer_up() override { note("up"); }
};

// The whole chain: the render module locates objects through the camera, physics answers which
// collider is under the finger, input routes the hooks.
TEST(TestGame, TapAndDragReachCollidersThroughTheInstalledModules) {
  test::TestGame t;
  t.game().types().add<Touchy>("Touchy");
  std::vector<std::string> journal;
  Touchy::journal = &journal;
  const char* const scene = "tests/fixtures/app/buttons.scene.json";
  try {
    t.load(scene);
  } catch (const std::exception& e) {
    FAIL() << "cannot load " << scene << ": " << e.what();
  }
  t.tap("/Left");
  EXPECT_EQ(journal, (std::vector<std::string>{"Left.down", "Left.up"}));
  journal.clear();
  t.drag("/Right", "/Left", 0.1);
  ASSERT_GE(journal.size(), 3u);
  EXPECT_EQ(journal.front(), "Right.down");
  EXPECT_EQ(journal.back(), "Right.up");  // released over Left, heard by Right
  // One drag step a frame for 0.1 s, the last at the target, then the release.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Right.drag"), 6);
  EXPECT_FALSE(t.input().pointer_held());
  Touchy::journal = nullptr;
}

TEST(TestGame, GesturesThrowForMissingObjectsAndFocusIsDelivered) {
  test::TestGame t;
  t.game().types().add<Focus>("Focus");
  std::vector<bool> seen;
  t.game().world().create("F").add_component<Focus>().seen = &seen;
  EXPECT_THROW(t.tap("/Nothing"), std::runtime_error);
  EXPECT_THROW(t.tap("/F"), std::runtime_error);  // no locator: no screen position
  t.focus(false);
  t.focus(true);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  t.game().log().error("Something broke");
  EXPECT_TRUE(t.log_contains("broke"));
  EXPECT_FALSE(t.log_contains("fixed"));
}

}  // namespace
