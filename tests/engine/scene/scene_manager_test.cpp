// The scene manager: replacing the open scene at the end of the frame, survivors, asynchronous
// loads with held activation, targets that do not exist, unloading and asset release.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/platform/LoadError.h"
#include "engine/scene/Install.h"
#include "tests/engine/scene/SceneTypes.h"

namespace scenetest {
namespace {

// Serves both as the asset root and as the place of build.json, so the paths in the build list
// resolve inside this folder.
const std::filesystem::path kFixtures = source_dir() / "tests/fixtures/scenes";

// Notes at the render phase (after updates, before the end of the frame) what the world holds.
class FrameWatch : public Subsystem {
 public:
  static constexpr ServiceInfo kService{"FrameWatch", "game.add_subsystem<FrameWatch>(game)"};

  explicit FrameWatch(Game& g) : game_(g) {}
  // Adds one entry per rendered frame, so the length of the list tells how many frames were seen,
  // and each entry which scene was still in place when that frame was drawn.
  void render() override {
    seen.push_back(game_.world().find("Switch") != nullptr ? "Switch" : "-");
  }
  std::vector<std::string> seen;

 private:
  Game& game_;
};

// Every test gets a fresh game with the fixture build list installed and no scene loaded yet; the
// tests load their own starting scene.
class SceneManagerTest : public ::testing::Test {
 protected:
  explicit SceneManagerTest(bool headless = true)
      : game_(GameOptions{.headless = headless, .seed = 3, .asset_root = kFixtures.string()}) {
    // Many tests provoke errors on purpose. Lines stay off the terminal but are still recorded,
    // and the tests read them through lines().
    game_.log().set_stderr(false);
    register_types(game_);
    // Set before any scene is loaded, so that the first awake already reaches the journal.
    Probe::journal = &journal_;
    scenes_ = &install_scene(game_, BuildList::load(kFixtures / "build.json"));
  }
  // A destructor body runs before the members are destroyed. By the time game_ goes down with its
  // objects, the static pointer no longer leads to this fixture's journal.
  ~SceneManagerTest() override { Probe::journal = nullptr; }

  // Names of everything in the world in for_each order. The expected lists rely on that order: a
  // parent comes directly before its child.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    game_.world().for_each([&](Object& o) { out.push_back(o.name()); });
    return out;
  }

  std::vector<std::string> journal_;
  Game game_;
  // Not owned here. It points at the manager that install_scene set up for game_, so it must not
  // be used once game_ is gone.
  SceneManager* scenes_;
};

TEST_F(SceneManagerTest, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
  scenes_->load_now("First");
  game_.step();
  EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "AlphaChild", "Keeper"}));
  EXPECT_EQ(scenes_->active_name(), "First");
  EXPECT_EQ(scenes_->active_index(), 0);
  // Drops what First wrote while it loaded and ran, so the journal compared below contains only
  // the switch.
  journal_.clear();

  // True means the request was accepted. The scene itself changes in the next step.
  EXPECT_TRUE(scenes_->load("Second"));
  EXPECT_NE(game_.world().find("Alpha"), nullptr) << "a load waits for the end of the frame";
  EXPECT_EQ(scenes_->active_name(), "First");
  game_.step();
  EXPECT_EQ(names(), (std::vector<std::string>{"Beta", "Keeper"}));
  // The order matters: the old scene is torn down completely, parent before child, before the new
  // one awakes. Keeper survives and so adds no destroy entry.
  EXPECT_EQ(journal_,
            (std::vector<std::string>{"Alpha.destroy", "AlphaChild.destroy", "Beta.awake"}));
  EXPECT_EQ(scenes_->active_name(), "Second");
  EXPECT_EQ(scenes_->active_index(), 1);
  game_.step();
  // Awake came with the switch at the end of the last frame; start waits for the frame after it.
  EXPECT_EQ(journal_.back(), "Beta.start");

  nlohmann::json state;
  scenes_->write_state(state);
  EXPECT_EQ(state["scene"], (nlohmann::json{{"name", "Second"}, {"buildIndex", 1}}));
}

TEST_F(SceneManagerTest, ALoadRequestedDuringUpdateIsAppliedAtTheEndOfThatFrame) {
  auto& watch = game_.add_subsystem<FrameWatch>(game_);
  scenes_->load_now("Switcher");
  game_.step();  // Changer's first update asks for "Second"
  // One step gives one render, and Switch was still there at that point although the load had
  // already been requested. After the same step only Beta is left.
  EXPECT_EQ(watch.seen, (std::vector<std::string>{"Switch"}));
  EXPECT_EQ(names(), (std::vector<std::string>{"Beta"}));
  EXPECT_EQ(scenes_->active_name(), "Second");
}

TEST_F(SceneManagerTest, ATargetOutsideTheBuildOrABrokenFileLeavesTheSceneAsItIs) {
  scenes_->load_now("First");
  game_.step();
  // Four ways to fail: a name and an index the build does not have, a build scene whose file has a
  // fault, and a path with no file behind it.
  EXPECT_FALSE(scenes_->load("Foo"));
  EXPECT_FALSE(scenes_->load(7));
  EXPECT_FALSE(scenes_->load("Broken"));
  EXPECT_FALSE(scenes_->load_file(kFixtures / "nothing.scene.json"));
  // Two more frames, so that a load queued in spite of the false result would get its chance to
  // replace the scene and be noticed.
  game_.step();
  game_.step();
  const auto& lines = game_.log().lines();
  // One line per failed call, in the order of the calls, and none added by the frames afterwards.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0],
            "Scene 'Foo' couldn't be loaded because it has not been added to the build settings");
  EXPECT_EQ(lines[1], "Cannot load scene: Invalid scene index 7");
  EXPECT_EQ(lines[2], (kFixtures / "broken.scene.json").string() +
                          ": /objects/0/components/0/type: unknown component type 'Prob'");
  EXPECT_EQ(lines[3], (kFixtures / "nothing.scene.json").string() + ": file not found");
  EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "AlphaChild", "Keeper"}));
  EXPECT_EQ(scenes_->active_name(), "First");

  // The immediate form throws where load returns false. A target outside the build gives a
  // runtime_error, a faulty file the LoadError from parsing.
  EXPECT_THROW(scenes_->load_now("Foo"), std::runtime_error);
  EXPECT_THROW(scenes_->load_now(-1), std::runtime_error);
  EXPECT_THROW(scenes_->load_now("Broken"), LoadError);
  // No frame has passed since the throws, so the file must be parsed before anything of the open
  // scene is taken down.
  EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "AlphaChild", "Keeper"}));
}

TEST_F(SceneManagerTest, AFileOutsideTheBuildHasIndexMinusOne) {
  scenes_->load_file_now(kFixtures / "second.scene.json");
  // The name comes from the scene itself. Loaded by name, Second has index 1, but loading by path
  // does not look the index up.
  EXPECT_EQ(scenes_->active_name(), "Second");
  EXPECT_EQ(scenes_->active_index(), -1);
  EXPECT_TRUE(scenes_->load_file(kFixtures / "first.scene.json"));
  game_.step();
  EXPECT_EQ(scenes_->active_name(), "First");
  EXPECT_EQ(scenes_->active_index(), -1);
}

// Steps the game and notes the progress after each frame, so the result has one value per frame.
// The caller must forbid activation first, or the scene may switch while it is being watched.
std::vector<float> hold_and_watch(Game& game, SceneLoadOperation& op, int frames) {
  std::vector<float> seen;
  for (int i = 0; i < frames; ++i) {
    game.step();
    seen.push_back(op.progress());
  }
  return seen;
}

TEST_F(SceneManagerTest, AsyncLoadClimbsToNinetyPercentHoldsThereAndActivatesWhenAllowed) {
  scenes_->load_now("First");
  auto op = scenes_->load_async("Second");
  op->allow_scene_activation = false;
  // No frame has passed yet, so the progress is exactly 0 however quickly the file could be read.
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  EXPECT_FALSE(op->is_done());

  const auto seen = hold_and_watch(game_, *op, 20);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // The first frame has to show some movement without jumping straight to the hold value.
  EXPECT_GT(seen.front(), 0.0f);
  EXPECT_LT(seen.front(), 0.9f);
  EXPECT_FLOAT_EQ(*std::max_element(seen.begin(), seen.end()), 0.9f);
  EXPECT_FLOAT_EQ(seen.back(), 0.9f);
  EXPECT_FALSE(op->is_done());
  EXPECT_EQ(scenes_->active_name(), "First");
  EXPECT_NE(game_.world().find("Alpha"), nullptr);

  op->allow_scene_activation = true;
  // One frame is enough from the hold: the scene is already loaded and only the switch is left.
  game_.step();
  EXPECT_TRUE(op->is_done());
  EXPECT_FALSE(op->failed());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(names(), (std::vector<std::string>{"Beta", "Keeper"}));
  EXPECT_EQ(scenes_->active_name(), "Second");
  EXPECT_TRUE(game_.log().lines().empty());
}

TEST_F(SceneManagerTest, HeadlessAsyncProgressIsTheSameOnEveryRun) {
  scenes_->load_now("First");
  auto first = scenes_->load_async(4);
  first->allow_scene_activation = false;
  const auto a = hold_and_watch(game_, *first, 8);
  // The first load has to finish before the second starts, so that the two runs do not overlap.
  first->allow_scene_activation = true;
  game_.step();
  auto second = scenes_->load_async("Signs");
  second->allow_scene_activation = false;
  const auto b = hold_and_watch(game_, *second, 8);
  // Compares all eight values for exact equality. In a headless game progress may therefore depend
  // on the number of frames, not on how fast a thread or disk happens to be.
  EXPECT_EQ(a, b);
}

TEST_F(SceneManagerTest, AnAsyncTargetThatDoesNotExistFailsAtOnce) {
  scenes_->load_now("First");
  auto by_name = scenes_->load_async("Nope");
  auto by_index = scenes_->load_async(9);
  for (auto& op : {by_name, by_index}) {
    // Done and failed are both true, so code that waits for is_done also ends on a failure and
    // must ask failed() as well. Progress stays at 0.
    EXPECT_TRUE(op->is_done());
    EXPECT_TRUE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  }
  EXPECT_EQ(by_name->error(),
            "Scene 'Nope' couldn't be loaded because it has not been added to the build settings");
  EXPECT_EQ(by_index->error(), "Cannot load scene: Invalid scene index 9");
  EXPECT_EQ(game_.log().lines(), (std::vector<std::string>{by_name->error(), by_index->error()}));
  game_.advance(0.5);
  EXPECT_EQ(scenes_->active_name(), "First");
  EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "AlphaChild", "Keeper"}));
}

TEST_F(SceneManagerTest, AnAsyncLoadOfABrokenFileFailsAndTheSceneStays) {
  scenes_->load_now("First");
  auto op = scenes_->load_async("Broken");
  // The limit of 20 frames turns a load that does not finish into a failed assertion instead of an
  // endless loop.
  for (int i = 0; i < 20 && !op->is_done(); ++i) game_.step();
  ASSERT_TRUE(op->is_done());
  EXPECT_TRUE(op->failed());
  // A failed load must not reach 0.9, the value that stands for a scene ready to activate.
  EXPECT_LT(op->progress(), 0.9f);
  const std::string expected = (kFixtures / "broken.scene.json").string() +
                               ": /objects/0/components/0/type: unknown component type 'Prob'";
  EXPECT_EQ(op->error(), expected);
  EXPECT_EQ(game_.log().lines(), (std::vector<std::string>{expected}));
  EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "AlphaChild", "Keeper"}));
}

TEST_F(SceneManagerTest, UnloadCompletesForScenesThatAreNotOpenAndFailsForTheOpenOne) {
  scenes_->load_now("First");
  auto held = scenes_->load_async("Second");
  held->allow_scene_activation = false;
  // Second is still being loaded and is not the open scene, so unloading it completes at once,
  // just as it does for index 3.
  auto of_held = scenes_->unload_async("Second");
  auto other = scenes_->unload_async(3);
  EXPECT_TRUE(of_held->is_done());
  EXPECT_FALSE(of_held->failed());
  EXPECT_TRUE(other->is_done());
  EXPECT_FALSE(other->failed());
  EXPECT_TRUE(game_.log().lines().empty());

  auto open = scenes_->unload_async("First");
  auto unknown = scenes_->unload_async(12);
  EXPECT_TRUE(open->failed());
  EXPECT_TRUE(unknown->failed());
  // One line each for the open scene and for index 12, which the build does not have. The two
  // successful calls above logged nothing.
  EXPECT_EQ(game_.log().lines().size(), 2u);
  game_.step();
  EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "AlphaChild", "Keeper"}));
}

TEST_F(SceneManagerTest, UnusedAssetsAreReleasedAfterTheSceneChangeOfTheSameFrame) {
  scenes_->load_now("Signs");
  EXPECT_EQ(game_.assets().size(), 1u);
  scenes_->collect_garbage();
  EXPECT_EQ(game_.assets().size(), 1u) << "the open scene still uses it";

  // Both requests wait for the end of the frame, and the switch has to come first. If the release
  // ran before it, Signs would still hold its asset and the count would stay at 1.
  scenes_->load("First");
  auto release = scenes_->unload_unused_assets();
  EXPECT_FALSE(release->is_done());
  game_.step();
  EXPECT_TRUE(release->is_done());
  EXPECT_EQ(scenes_->active_name(), "First");
  EXPECT_EQ(game_.assets().size(), 0u);
}

TEST_F(SceneManagerTest, AGameWithAHeldLoadShutsDownCleanly) {
  // No scene was loaded in this test, so the name is read from the manager instead of being
  // assumed.
  const std::string before = scenes_->active_name();
  auto op = scenes_->load_async("Signs");
  op->allow_scene_activation = false;
  game_.step();
  // Held: however far the loading thread got, the scene is not switched.
  EXPECT_FALSE(op->is_done());
  EXPECT_LE(op->progress(), 0.9f);
  EXPECT_EQ(scenes_->active_name(), before);
  // The fixture's Game goes away with the loading thread possibly still running.
}

TEST(SceneManagerOf, ThrowsWhenNoManagerWasInstalled) {
  Game game;
  EXPECT_THROW(SceneManager::of(game), std::logic_error);
  // A default-made list without scenes is accepted here, although a build file with an empty list
  // is a load error.
  auto& m = install_scene(game, BuildList());
  EXPECT_EQ(&SceneManager::of(game), &m);
}

class WindowedSceneManagerTest : public SceneManagerTest {
 protected:
  // Runs the same setup with headless off, where progress comes from the real loading thread and
  // is not the same on every run.
  WindowedSceneManagerTest() : SceneManagerTest(false) {}
};

TEST_F(WindowedSceneManagerTest, AsyncProgressFollowsTheLoadingThread) {
  scenes_->load_now("First");
  auto op = scenes_->load_async("Signs");
  op->allow_scene_activation = false;
  // A wall-clock limit, because the number of frames the thread needs is unknown. If it runs out,
  // the check after the loop fails instead of the test hanging.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (op->progress() < 0.9f && std::chrono::steady_clock::now() < until) {
    game_.step();
    EXPECT_LE(op->progress(), 0.9f);
    // Gives the loading thread time to work; without the pause the loop would spin through frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->is_done());
  op->allow_scene_activation = true;
  game_.step();
  EXPECT_TRUE(op->is_done());
  EXPECT_EQ(scenes_->active_name(), "Signs");
}

}  // namespace
}  // namespace scenetest
