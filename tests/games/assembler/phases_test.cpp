// Assembler_MainController over a small fixture scene: the thresholds of the four groups, the
// robot's slides with the other axes kept, the groups swapped 2.5 s after a group is done, the
// pose change's timeline and the cover's fade. `place` does what a slot does once its part has
// landed: raise the counter, then start the group's routine on the slot.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Game.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "games/assembler/Assembler_MainController.h"
#include "tests/support/TestGame.h"

namespace {

using AMC = Assembler_MainController;
using Counter = int32_t AMC::*;
using GroupRoutine = engine::Routine<> (AMC::*)();

constexpr double kFrame = 1.0 / 60.0;
constexpr float kNear = 1e-3f;

struct Group {
  const char* name;
  Counter counter;
  GroupRoutine routine;
  int parts;
  const char* hidden;
  const char* shown;
  engine::Vec3 robot_after;
};

// The robot starts at (2, -1, 0.5) in the fixture.
const std::vector<Group> kGroups = {
    {"group 1",
     &AMC::_partsCount,
     &AMC::OnClickPartsCount,
     7,
     "/Parts1",
     "/Parts2",
     {2, 3.0f, 0.5f}},
    {"group 2",
     &AMC::_partsCount1,
     &AMC::OnClickPartsCount1,
     5,
     "/Parts2",
     "/Parts3",
     {3.8f, 3.0f, 0.5f}},
    {"group 3",
     &AMC::_partsCount2,
     &AMC::OnClickPartsCount2,
     4,
     "/Parts3",
     "/Parts4",
     {3.8f, 0, 0.5f}},
};

void expect_near(engine::Vec3 got, engine::Vec3 want, const std::string& what = {}) {
  EXPECT_NEAR(got.x, want.x, kNear) << what;
  EXPECT_NEAR(got.y, want.y, kNear) << what;
  EXPECT_NEAR(got.z, want.z, kNear) << what;
}

class AssemblerPhases : public ::testing::Test {
 protected:
  void SetUp() override {
    t.game().log().add_listener([this](engine::LogLevel level, const std::string& line) {
      if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    t.load("tests/fixtures/placement/assembler_phases.scene.json");
    t.step();  // components start
    controller = AMC::instance;
    ASSERT_NE(controller, nullptr);
  }

  engine::Object& at(const std::string& path) {
    engine::Object* o = t.find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  bool shown(const std::string& path) { return at(path).active_self(); }
  void place(Counter counter, GroupRoutine routine) {
    controller->*counter += 1;
    at("/Slot").components().front()->start_routine((controller->*routine)());
  }
  void place_n(int n, Counter counter, GroupRoutine routine) {
    for (int i = 0; i < n; ++i) place(counter, routine);
  }
  double now() { return t.game().clock().real_time(); }
  // Frames until `done` holds; the seconds it took, or -1 after `limit` seconds.
  double seconds_until(double limit, const std::function<bool()>& done) {
    const double from = now();
    while (now() - from < limit) {
      t.step();
      if (done()) return now() - from;
    }
    return -1;
  }
  bool robot_moving() {
    return t.game().subsystem<engine::Tweens>()->is_running(at("/Robot"),
                                                            engine::TweenOperation::Move);
  }
  engine::Image& cover() { return *at("/Canvas/Cover").get_component<engine::Image>(); }

  test::TestGame t;
  AMC* controller = nullptr;
  std::vector<std::string> errors;
};

TEST_F(AssemblerPhases, StartResetsTheCountersAndClaimsTheSingleInstance) {
  EXPECT_EQ(controller->_partsCount, 0) << "the scene data's 3 was thrown away";
  EXPECT_FALSE(controller->is_fading());
  t.game().world().destroy(at("/Controller"));
  t.step();
  EXPECT_EQ(AMC::instance, nullptr) << "no slot may reach a controller that is gone";
}

TEST_F(AssemblerPhases, EachGroupSlidesTheRobotAndSwapsTheGroups) {
  for (const Group& g : kGroups) {
    SCOPED_TRACE(g.name);
    const engine::Vec3 before = at("/Robot").position();
    place_n(g.parts - 1, g.counter, g.routine);
    t.step();
    EXPECT_TRUE(shown(g.hidden)) << "one part short changes nothing";
    EXPECT_FALSE(robot_moving());

    place(g.counter, g.routine);
    EXPECT_FALSE(shown(g.hidden)) << "the finished group goes at once";
    EXPECT_TRUE(robot_moving());

    t.advance(1.0);
    const engine::Vec3 half = before + (g.robot_after - before) * 0.5f;
    EXPECT_NEAR(at("/Robot").position().x, half.x, 0.05f) << "linear: halfway after 1 s";
    EXPECT_NEAR(at("/Robot").position().y, half.y, 0.05f);
    t.advance(1.05);
    expect_near(at("/Robot").position(), g.robot_after, "named axis moved, the others kept");
    EXPECT_FALSE(shown(g.shown));

    const double took = seconds_until(1, [&] { return shown(g.shown); }) + 2.05;
    EXPECT_NEAR(took, 2.5, kFrame + 1e-6) << "the next group 2.5 s after the last part";
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AssemblerPhases, ACounterPastItsThresholdDoesNothing) {
  place_n(7, &AMC::_partsCount, &AMC::OnClickPartsCount);
  t.advance(3);
  ASSERT_TRUE(shown("/Parts2"));
  at("/Parts2").set_active(false);
  at("/Robot").set_position({5, 5, 0});

  place(&AMC::_partsCount, &AMC::OnClickPartsCount);
  t.advance(3);
  EXPECT_EQ(controller->_partsCount, 8);
  EXPECT_FALSE(shown("/Parts2"));
  EXPECT_FALSE(robot_moving());
  expect_near(at("/Robot").position(), {5, 5, 0});
}

TEST_F(AssemblerPhases, LastGroupShowsTheCoverSwapsTheStagesAndFadesTheCover) {
  at("/Parts4").set_active(true);
  const engine::Vec3 robot = at("/Robot").position();
  place_n(5, &AMC::_partsCount3, &AMC::OnClickPartsCount3);
  t.advance(3);
  EXPECT_FALSE(shown("/Canvas/Cover")) << "five of six parts change nothing";

  place(&AMC::_partsCount3, &AMC::OnClickPartsCount3);
  EXPECT_FALSE(robot_moving()) << "the last group does not move the robot";
  const double shown_after = seconds_until(2, [&] { return shown("/Canvas/Cover"); });
  EXPECT_NEAR(shown_after, 1.5, kFrame + 1e-6);
  EXPECT_TRUE(shown("/Parts4"));

  const double swap = seconds_until(3, [&] { return !shown("/Stage0"); });
  EXPECT_NEAR(swap, 2.0, kFrame + 1e-6);
  for (const char* gone : {"/Drag0", "/Drag1", "/Parts4"}) EXPECT_FALSE(shown(gone)) << gone;
  EXPECT_FALSE(shown("/Stage1")) << "the second stage waits for the fade";
  EXPECT_FALSE(controller->is_fading());

  const double fade = seconds_until(1, [&] { return controller->is_fading(); });
  EXPECT_NEAR(fade, 0.5, kFrame + 1e-6);
  for (const char* come : {"/Stage1", "/Drag2", "/Drag3"}) EXPECT_TRUE(shown(come)) << come;

  t.advance(1.0);
  const engine::Color mid = cover().color();
  EXPECT_NEAR(mid.a, 0.5f, 0.02f) << "half its opacity per second";
  EXPECT_EQ(mid.r, 1.0f) << "painted white on every step";
  EXPECT_EQ(mid.g, 1.0f);
  EXPECT_EQ(mid.b, 1.0f);
  t.advance(2.0);
  EXPECT_TRUE(controller->is_fading()) << "nothing stops it";
  EXPECT_NEAR(cover().color().a, -0.5f, 0.02f) << "not clamped";
  expect_near(at("/Robot").position(), robot);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AssemblerPhases, WaitStartsTheFadeWhateverThePhase) {
  at("/Canvas/Cover").set_active(true);
  controller->wait();
  t.advance(0.5);
  EXPECT_NEAR(cover().color().a, 0.75f, 0.02f);
  EXPECT_TRUE(shown("/Parts1")) << "the groups are left alone";
  EXPECT_TRUE(shown("/Stage0"));
}

TEST_F(AssemblerPhases, AShortListStopsThePoseChangeAtTheMissingEntry) {
  controller->Drag_Stage.resize(1);
  at("/Parts4").set_active(true);
  controller->start_routine(controller->changepose());
  t.advance(2.1);
  EXPECT_FALSE(shown("/Stage0")) << "hidden before the missing entry";
  EXPECT_FALSE(shown("/Drag0"));
  EXPECT_TRUE(shown("/Parts4")) << "what comes after the missing entry is left alone";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Drag_Stage[1]"), std::string::npos) << errors[0];
  t.advance(1);
  EXPECT_FALSE(controller->is_fading());
  EXPECT_FALSE(shown("/Stage1"));
}

TEST_F(AssemblerPhases, AControllerGoneDuringTheWaitStopsTheGroupQuietly) {
  place_n(7, &AMC::_partsCount, &AMC::OnClickPartsCount);
  t.game().world().destroy(at("/Controller"));
  t.advance(3);
  EXPECT_FALSE(shown("/Parts2"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Assembler_MainController"), std::string::npos) << errors[0];
}

}  // namespace
