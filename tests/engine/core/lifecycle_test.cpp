/*
 * Pins down when components get their lifecycle calls and in what order. Recorders append each
 * call to the fixture's journal; a test changes the world, steps the game, then takes the journal
 * and compares it with the exact list expected. Objects are mostly built detached and then
 * adopted, because a recorder added to a live object wakes before it has a journal. Other tests
 * cover deferred and delayed destruction, exceptions in callbacks, scene clearing and the order of
 * searches.
 */
#include <gtest/gtest.h>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "tests/engine/core/Recorder.h"

using engine::Game;
using engine::Object;
using test::Recorder;

namespace {

struct Lifecycle : ::testing::Test {
  Game game;
  std::vector<std::string> journal;
  void SetUp() override {
    game.log().set_stderr(false);
    test::register_recorder(game);
  }
  // The journal is attached after add_component returns. On a live object awake and enable have
  // already run by then and go unrecorded; on a detached one nothing has run yet.
  Recorder& recorder_on(Object& o) {
    auto& r = o.add_component<Recorder>();
    r.journal = &journal;
    return r;
  }
  // The active flag is set while the object is outside the world, so it causes no calls and only
  // decides what adoption does.
  std::unique_ptr<Object> detached(const std::string& name, bool active = true) {
    auto o = game.world().make_detached(name);
    o->set_active(active);
    recorder_on(*o);
    return o;
  }
  // Hands over the calls and leaves the journal empty, so each expectation covers only what
  // happened since the last take().
  std::vector<std::string> take() { return std::exchange(journal, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(Lifecycle, SceneObjectsAwakeAndEnableAtAdoptThenStartBeforeFirstUpdate) {
  auto root = detached("A");
  auto child = detached("B");
  Object& a = game.world().adopt(std::move(root));
  game.world().adopt(std::move(child), &a);
  EXPECT_EQ(take(), (Calls{"A.awake", "A.enable", "B.awake", "B.enable"}));
  game.step();
  // Every start comes before the first update, across objects: B starts before A updates.
  EXPECT_EQ(take(), (Calls{"A.start", "B.start", "A.update", "B.update"}));
  game.step();
  EXPECT_EQ(take(), (Calls{"A.update", "B.update"}));
}

struct Finder : engine::Component {
  Object* seen = nullptr;
  // Runs inside the wake pass, so it sees exactly what the world holds at that moment.
  void awake() override { seen = game().world().find("Later"); }
};

TEST_F(Lifecycle, AWholeSceneIsInTheWorldBeforeAnyOfItWakes) {
  game.types().add<Finder>("Finder");
  std::vector<std::unique_ptr<Object>> roots;
  roots.push_back(game.world().make_detached("First"));
  // The reference stays good when the vector of owners is moved, since only the pointers move and
  // the object stays where it is.
  auto& finder = roots.back()->add_component<Finder>();
  roots.push_back(detached("Later"));
  game.world().adopt_all(std::move(roots));
  // "First" precedes "Later" in the list, so its awake can find "Later" only if all roots are
  // inserted before any is woken.
  EXPECT_NE(finder.seen, nullptr);
  EXPECT_EQ(take(), (Calls{"Later.awake", "Later.enable"}));
}

TEST_F(Lifecycle, ADetachedTreeDroppedUnadoptedLeavesNoLiveHandles) {
  // Taken as a baseline, so the test does not depend on how many handles a fresh game already
  // holds.
  const std::size_t before = game.handles().live_count();
  // Declared outside the block so that it outlives the tree and can be asked about a target that
  // is gone.
  engine::Ref<Recorder> ref;
  {
    auto tree = game.world().make_detached("Loose");
    ref = &recorder_on(*tree);
    tree->add_child(detached("Child"));
  }
  EXPECT_EQ(game.handles().live_count(), before);
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(Lifecycle, InactiveObjectWakesWhenFirstActivated) {
  Object& o = game.world().adopt(detached("C", false));
  game.step();
  EXPECT_TRUE(take().empty());
  o.set_active(true);
  EXPECT_EQ(take(), (Calls{"C.awake", "C.enable"}));
  game.step();
  EXPECT_EQ(take(), (Calls{"C.start", "C.update"}));
  o.set_active(false);
  o.set_active(true);
  EXPECT_EQ(take(), (Calls{"C.disable", "C.enable"}));  // awake and start run once only
}

TEST_F(Lifecycle, DisabledComponentAwakesButNeitherStartsNorUpdates) {
  auto o = game.world().make_detached("D");
  auto& r = recorder_on(*o);
  // Awake depends on the object being active, not on the component being enabled. The enable call
  // and the start are held back until the component is switched on.
  r.set_enabled(false);
  game.world().adopt(std::move(o));
  game.step();
  EXPECT_EQ(take(), (Calls{"D.awake"}));
  r.set_enabled(true);
  EXPECT_EQ(take(), (Calls{"D.enable"}));
  game.step();
  EXPECT_EQ(take(), (Calls{"D.start", "D.update"}));
  r.set_enabled(false);
  game.step();
  EXPECT_EQ(take(), (Calls{"D.disable"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheWholeSubtree) {
  Object& a = game.world().adopt(detached("A"));
  auto b = detached("B");
  game.world().adopt(std::move(b), &a);
  game.step();
  take();
  a.set_active(false);
  // The parent is disabled before its child, although only the parent's own flag was changed.
  EXPECT_EQ(take(), (Calls{"A.disable", "B.disable"}));
  EXPECT_FALSE(game.world().find_path("/A/B")->active_in_hierarchy());
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  Object& a = game.world().adopt(detached("A"));
  game.step();
  take();
  // This only queues the object. It still gets one update in the next step, and its disable and
  // destroy calls follow at the end of that frame.
  game.world().destroy(a);
  EXPECT_TRUE(take().empty());
  EXPECT_NE(game.world().find("A"), nullptr);  // still there until the frame ends
  game.step();
  EXPECT_EQ(take(), (Calls{"A.update", "A.disable", "A.destroy"}));
  EXPECT_EQ(game.world().find_path("/A"), nullptr);
}

// Destroys of one frame run as one batch: each object still gets its calls once, in the order
// asked, whatever the mix of parents, children and roots, and the survivors keep their order.
TEST_F(Lifecycle, ManyDestroysInOneFrameEachRunOnceInTheOrderAsked) {
  Object& p = game.world().adopt(detached("P"));
  Object& c1 = game.world().adopt(detached("C1"), &p);
  game.world().adopt(detached("C2"), &p);
  Object& c3 = game.world().adopt(detached("C3"), &p);
  Object& a = game.world().adopt(detached("A"));
  game.world().adopt(detached("B"));
  Object& d = game.world().adopt(detached("D"));
  game.step();
  take();
  game.world().destroy(c1);
  game.world().destroy(d);
  game.world().destroy(a);
  game.world().destroy(c3);
  game.world().destroy(p);  // after two of its children
  game.step();
  auto calls = take();
  // Objects waiting to be destroyed still update in this frame, as does B. Those calls are dropped
  // to leave only the teardown order.
  std::erase_if(calls, [](const std::string& s) { return s.ends_with(".update"); });
  // C1 and C3 are gone by the time P's turn comes, so P takes only C2 with it. Within that subtree
  // all disables run before the destroys, parent first: P, C2, then P, C2.
  EXPECT_EQ(calls, (Calls{"C1.disable", "C1.destroy", "D.disable", "D.destroy", "A.disable",
                          "A.destroy", "C3.disable", "C3.destroy", "P.disable", "C2.disable",
                          "P.destroy", "C2.destroy"}));
  std::vector<std::string> left;
  for (auto& r : game.world().roots()) left.push_back(r->name());
  EXPECT_EQ(left, (std::vector<std::string>{"B"}));
}

TEST_F(Lifecycle, ADestroyAskedWhileDestroyingRunsInTheSameFrame) {
  struct Chain : engine::Component {
    Object* next = nullptr;
    void on_destroy() override {
      if (next) game().world().destroy(*next);
    }
  };
  game.types().add<Chain>("Chain");
  std::vector<Object*> objects;
  for (int i = 0; i < 50; ++i) objects.push_back(&game.world().create("O" + std::to_string(i)));
  // Links each object to the next, O0 to O1 and so on up to O49, which gets no Chain and ends the
  // run.
  for (int i = 0; i + 1 < 50; ++i) objects[i]->add_component<Chain>().next = objects[i + 1];
  game.world().create("Keep");
  game.world().destroy(*objects.front());
  // One step must take down all 50, though only O0 was queued when it began: each on_destroy adds
  // the next object while the queue is being worked off.
  game.step();
  ASSERT_EQ(game.world().roots().size(), 1u);
  EXPECT_EQ(game.world().roots().front()->name(), "Keep");
}

TEST_F(Lifecycle, DelayedDestroyCountsGameTime) {
  Object& a = game.world().adopt(detached("A"));
  game.world().destroy(a, 0.5f);
  game.clock().set_time_scale(0);
  // At scale zero these two seconds add no game time, so the 0.5 s delay has not begun to run
  // down. Afterwards 0.45 s is still short of it and 0.55 s is past it.
  game.advance(2);
  EXPECT_NE(game.world().find_path("/A"), nullptr);
  game.clock().set_time_scale(1);
  game.advance(0.45);
  EXPECT_NE(game.world().find_path("/A"), nullptr);
  game.advance(0.1);
  EXPECT_EQ(game.world().find_path("/A"), nullptr);
}

TEST_F(Lifecycle, RefDetectsADestroyedTargetAndNamesTheField) {
  Object& a = game.world().adopt(detached("A"));
  engine::Ref<Object> ref(&a);
  // This reference is a local and not a registered field, so the name must be given by hand.
  ref.set_field_name("target");
  EXPECT_EQ(ref.get(), &a);
  game.world().destroy(a);
  game.step();
  EXPECT_EQ(ref.get(), nullptr);
  try {
    (void)ref->name();
    FAIL() << "expected MissingReference";
  } catch (const engine::MissingReference& e) {
    EXPECT_EQ(e.field(), "target");
  }
}

struct Thrower : engine::Component {
  int updates = 0;
  void update() override {
    // Counted before the throw, so the total shows how often update was entered, not how often it
    // finished.
    ++updates;
    throw std::runtime_error("boom");
  }
};

TEST_F(Lifecycle, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  game.types().add<Thrower>("Thrower");
  Object& o = game.world().create("T");
  auto& t = o.add_component<Thrower>();
  // Added after the Thrower on the same object, so its updates show that an exception does not cut
  // off the components that follow.
  recorder_on(o);
  game.step();
  game.step();
  // A second update means that throwing once did not switch the component off.
  EXPECT_EQ(t.updates, 2);
  // The recorder was added to a live object: it woke before the test could give it a journal.
  EXPECT_EQ(take(), (Calls{"T.start", "T.update", "T.update"}));
  ASSERT_FALSE(game.log().lines().empty());
  EXPECT_EQ(game.log().lines().back(), "Exception in Thrower.Update on /T: boom");
}

TEST_F(Lifecycle, SceneClearKeepsSurvivors) {
  Object& keep = game.world().adopt(detached("Keep"));
  keep.mark_survives();
  game.world().adopt(detached("Gone"));
  game.step();
  take();
  game.world().clear_scene();
  // No step is made in between: clearing the scene runs these calls at once, unlike destroy().
  EXPECT_EQ(take(), (Calls{"Gone.disable", "Gone.destroy"}));
  EXPECT_NE(game.world().find("Keep"), nullptr);
}

// Searches stop at the first match, so which one is first matters: the open scene before the
// survivors, depth first, inactive objects skipped.
TEST_F(Lifecycle, FindTakesTheFirstActiveMatchInHierarchyOrder) {
  Object& kept = game.world().create("X");
  kept.set_tag("T");
  kept.mark_survives();
  Object& p = game.world().create("P");
  Object& hidden = game.world().create("X", &p);
  hidden.set_tag("T");
  hidden.set_active(false);
  Object& deep = game.world().create("X", &game.world().create("Q", &p));
  deep.set_tag("T");
  game.world().create("X").set_tag("T");  // a later root of the open scene
  // "X" was created first on a survivor, which ranks last, and the hidden child is inactive. The
  // search then goes down through Q before it reaches the later root.
  EXPECT_EQ(game.world().find("X"), &deep);
  EXPECT_EQ(game.world().find_with_tag("T"), &deep);
  deep.set_active(false);
  // With the deep one inactive the later root is next. The survivor has no parent either, so the
  // following check is needed to tell the two apart.
  EXPECT_EQ(game.world().find("X")->parent(), nullptr);
  EXPECT_NE(game.world().find("X"), &kept);
  EXPECT_EQ(game.world().find("Missing"), nullptr);
}

TEST_F(Lifecycle, FindSkipsInactiveObjectsAndTagsWork) {
  Object& a = game.world().create("A");
  a.set_tag("Finish");
  Object& b = game.world().create("B");
  b.set_tag("Finish");
  b.set_active(false);
  EXPECT_EQ(game.world().find("B"), nullptr);
  // A lookup by path still reaches an inactive object, while a lookup by name does not.
  EXPECT_EQ(game.world().find_path("/B"), &b);
  EXPECT_EQ(game.world().find_all_with_tag("Finish"), std::vector<Object*>{&a});
}

}  // namespace
