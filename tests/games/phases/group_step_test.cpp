// The group step both robot-building controllers share, as one table over the assembler's groups
// 1 to 3 and the armor's phases 1 to 3: exact thresholds, the robot's slide along one axis with
// the others kept, the finished group hidden at once, the next shown 2.5 s after the last part,
// a counter past its threshold, and a controller gone during the pause. `place` does what a slot
// does once its part has landed: raise the counter, then start the routine on the slot.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Game.h"
#include "engine/tween/Tweens.h"
#include "games/armor/Armor_MainController.h"
#include "games/assembler/Assembler_MainController.h"
#include "tests/support/LogLines.h"
#include "tests/support/Near.h"
#include "tests/support/TestGame.h"

namespace {

// One frame at 60 a second, the slack given to the timing check below, because the end of a pause
// can only be seen on a frame boundary.
constexpr double kFrame = 1.0 / 60.0;

// One row of the table. The robot positions are absolute and chained: each row starts where the
// row before it ended, so the rows hold only when they are played in order on one scene.
struct Step {
  int parts;
  const char* hidden;
  std::vector<std::string> shown;  // in the order the step shows them
  engine::Vec3 robot_after;        // the fixtures' robot starts at (2, -1, 0.5)
};

// One controller type: where its fixture is, and its three steps' counters and routines.
struct Scene {
  const char* name;
  const char* fixture;
  const char* controller_name;
  // These are functions, not stored pointers, because the table is built before any scene is
  // loaded and each test loads its own controller.
  std::function<engine::Component*()> instance;
  std::function<int32_t&(int step)> counter;
  std::function<engine::Routine<>(int step)> routine;
  std::vector<Step> steps;
};

// Hides the controller's type so that one fixture can drive both classes. The lambdas look the
// instance up at every call. The counter and routine ones dereference it, so they may be called
// only while a controller is alive; the instance one may also be called afterwards, to see that it
// is null.
template <class C>
Scene scene(const char* name, const char* fixture, std::vector<int32_t C::*> counters,
            std::vector<engine::Routine<> (C::*)()> routines, std::vector<Step> steps) {
  return Scene{name,
               fixture,
               C::kInstanceName,
               [] { return static_cast<C*>(C::instance); },
               [counters](int i) -> int32_t& { return C::instance.get()->*counters[i]; },
               [routines](int i) { return (C::instance.get()->*routines[i])(); },
               std::move(steps)};
}

using AsM = Assembler_MainController;
using ArM = Armor_MainController;

// A list's index is the step, not the suffix in the member's name: the armor counts its suffixes
// down, so its step 0 uses _partsCount2 with OnClickPartsCount2 and its step 2 the pair without a
// suffix. A counter and its routine must sit at the same index in both lists.
const Scene kScenes[] = {
    scene<AsM>("Assembler", "tests/fixtures/placement/assembler_phases.scene.json",
               {&AsM::_partsCount, &AsM::_partsCount1, &AsM::_partsCount2},
               {&AsM::OnClickPartsCount, &AsM::OnClickPartsCount1, &AsM::OnClickPartsCount2},
               {{7, "/Parts1", {"/Parts2"}, {2, 3.0f, 0.5f}},
                {5, "/Parts2", {"/Parts3"}, {3.8f, 3.0f, 0.5f}},
                {4, "/Parts3", {"/Parts4"}, {3.8f, 0, 0.5f}}}),
    scene<ArM>("Armor", "tests/fixtures/armor/phases.scene.json",
               {&ArM::_partsCount2, &ArM::_partsCount1, &ArM::_partsCount},
               {&ArM::OnClickPartsCount2, &ArM::OnClickPartsCount1, &ArM::OnClickPartsCount},
               {{4, "/Parts4", {"/Parts3", "/Other0"}, {2, 4.3f, 0.5f}},
                {4, "/Parts3", {"/Parts2", "/Other1"}, {-3.8f, 4.3f, 0.5f}},
                {4, "/Parts2", {"/Other2", "/Parts1"}, {-3.8f, 0, 0.5f}}}),
};

class GroupStep : public ::testing::TestWithParam<Scene> {
 protected:
  void SetUp() override {
    t.load(GetParam().fixture);
    t.step();  // components start
    // A fatal failure here keeps the test body from running, so no test goes on to dereference a
    // missing instance.
    ASSERT_NE(GetParam().instance(), nullptr);
  }

  engine::Object& at(const std::string& path) { return t.at(path); }
  bool shown(const std::string& path) { return at(path).active_self(); }
  // The routine runs on the slot's first component, so it lives on when the controller is
  // destroyed; the last test needs that. With n above 1, all the parts land in the same frame.
  void place(int step, int n = 1) {
    for (int i = 0; i < n; ++i) {
      GetParam().counter(step) += 1;
      at("/Slot").components().front()->start_routine(GetParam().routine(step));
    }
  }
  // Asks the tweens instead of comparing positions, so a slide counts from the moment it starts,
  // before the robot has moved at all.
  bool robot_moving() {
    return t.game().subsystem<engine::Tweens>()->is_running(at("/Robot"),
                                                            engine::TweenOperation::Move);
  }

  test::TestGame t;
  // Declared after the game because it is built from the game's log.
  test::ErrorLines errors{t.game().log()};
};

TEST_P(GroupStep, StartResetsTheCountersAndTheInstanceGoesWithItsController) {
  EXPECT_EQ(GetParam().counter(0), 0) << "the fixture's head start was thrown away";
  t.game().world().destroy(at("/Controller"));
  t.step();
  EXPECT_EQ(GetParam().instance(), nullptr) << "no slot may reach a controller that is gone";
}

TEST_P(GroupStep, EachStepSlidesTheRobotAndSwapsTheGroups) {
  for (int i = 0; i < 3; ++i) {
    const Step& s = GetParam().steps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1));
    const engine::Vec3 before = at("/Robot").position();
    // With a threshold of 7, this places 6 parts; the single call further down brings the seventh.
    place(i, s.parts - 1);
    t.step();
    EXPECT_TRUE(shown(s.hidden)) << "one part short changes nothing";
    EXPECT_FALSE(robot_moving());
    EXPECT_TRUE(test::near(at("/Robot").position(), before));

    // No frame runs between the last part and the two checks after it, so the hiding and the start
    // of the slide must happen before the routine first waits.
    place(i);
    EXPECT_FALSE(shown(s.hidden)) << "the finished group goes at once";
    EXPECT_TRUE(robot_moving());

    t.advance(1.0);
    // In the assembler's first step y goes from -1 to 3 in 2 s, so it is 1 here. The fastest slide
    // in the table, 5.8 units, covers about 0.048 in a frame, so the tolerance allows for one
    // frame.
    const engine::Vec3 half = before + (s.robot_after - before) * 0.5f;
    EXPECT_TRUE(test::near(at("/Robot").position().xy(), half.xy(), 0.05))
        << "linear: halfway after 1 s";

    // The wait is measured from this point, so the second already played is added back: about 1.5
    // + 1.0.
    const double took = t.seconds_until(3, [&] { return shown(s.shown.front()); }) + 1.0;
    EXPECT_NEAR(took, 2.5, kFrame + 1e-6) << "the next group 2.5 s after the last part";
    for (const std::string& o : s.shown) EXPECT_TRUE(shown(o)) << o;
    EXPECT_TRUE(test::near(at("/Robot").position(), s.robot_after))
        << "named axis moved, the others kept";
    EXPECT_FALSE(robot_moving());
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(GroupStep, ACounterPastItsThresholdDoesNothing) {
  const Step& s = GetParam().steps[0];
  place(0, s.parts);
  t.advance(3);
  const std::string& next = s.shown.back();
  ASSERT_TRUE(shown(next));
  // Undoes by hand what the first step did and parks the robot elsewhere, so that a second run of
  // the step would be seen. The threshold is an exact match: with 7 parts, the eighth makes the
  // counter 8 and nothing follows.
  at(next).set_active(false);
  at("/Robot").set_position({5, 5, 0});

  place(0);
  t.advance(3);
  EXPECT_EQ(GetParam().counter(0), s.parts + 1);
  EXPECT_FALSE(shown(next));
  EXPECT_FALSE(robot_moving());
  EXPECT_TRUE(test::near(at("/Robot").position(), {5, 5, 0}));
}

TEST_P(GroupStep, AControllerGoneDuringThePauseStopsTheStepWithOneLine) {
  const Step& s = GetParam().steps[0];
  place(0, s.parts);
  // The routine is already waiting out its pause here. When it wakes it finds no controller, logs
  // one line with the controller's name and shows nothing.
  t.game().world().destroy(at("/Controller"));
  t.advance(3);
  EXPECT_FALSE(shown(s.shown.front()));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(GetParam().controller_name), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(BothControllers, GroupStep, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
