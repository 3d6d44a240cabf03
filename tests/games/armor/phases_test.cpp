// Armor_MainController over the phases fixture: thresholds, the robot's slides with the other
// axes kept, the groups swapped 2.5 s after a phase ends, the finale's times and fade, and the
// stops when the scene data is short.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Game.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "shell/tweens/MoveTweenHelper.h"
#include "tests/games/armor/ArmorFixture.h"

namespace {

using armortest::ArmorFixture;
using armortest::Counter;
using armortest::expect_near;
using armortest::PhaseRoutine;
using AMC = Armor_MainController;

constexpr double kFrame = 1.0 / 60.0;

struct Phase {
  const char* name;
  Counter counter;
  PhaseRoutine routine;
  int pieces;
  const char* hidden;
  std::vector<std::string> shown;  // in the order the routine shows them
  engine::Vec3 robot_after;
};

// The robot starts at (2, -1, 0.5) in the fixture.
const std::vector<Phase> kPhases = {
    {"phase 1",
     &AMC::_partsCount2,
     &AMC::OnClickPartsCount2,
     4,
     "/Parts4",
     {"/Parts3", "/Other0"},
     {2, 4.3f, 0.5f}},
    {"phase 2",
     &AMC::_partsCount1,
     &AMC::OnClickPartsCount1,
     4,
     "/Parts3",
     {"/Parts2", "/Other1"},
     {-3.8f, 4.3f, 0.5f}},
    {"phase 3",
     &AMC::_partsCount,
     &AMC::OnClickPartsCount,
     4,
     "/Parts2",
     {"/Other2", "/Parts1"},
     {-3.8f, 0, 0.5f}},
};

class ArmorPhases : public ArmorFixture {
 protected:
  void SetUp() override { open(); }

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
  engine::Image& fade() { return *at("/Canvas/Fade").get_component<engine::Image>(); }
};

TEST_F(ArmorPhases, StartResetsTheCountersAndClaimsTheSingleInstance) {
  // The scene data gave phase 1 three pieces already; start threw them away.
  EXPECT_EQ(controller->_partsCount2, 0);
  place_n(3, &AMC::_partsCount2, &AMC::OnClickPartsCount2);
  EXPECT_TRUE(shown("/Parts4"));
  EXPECT_FALSE(robot_moving());

  t.game().world().destroy(at("/Controller"));
  t.step();
  EXPECT_EQ(Armor_MainController::instance, nullptr);
}

TEST_F(ArmorPhases, EachPhaseSlidesTheRobotAndSwapsTheGroups) {
  for (const Phase& p : kPhases) {
    SCOPED_TRACE(p.name);
    const engine::Vec3 before = at("/Robot").position();
    place_n(p.pieces - 1, p.counter, p.routine);
    t.step();
    EXPECT_TRUE(shown(p.hidden)) << "one piece short changes nothing";
    EXPECT_FALSE(robot_moving());
    expect_near(at("/Robot").position(), before);

    place(p.counter, p.routine);
    EXPECT_FALSE(shown(p.hidden)) << "the finished group goes at once";
    EXPECT_TRUE(robot_moving());

    t.advance(1.0);
    const engine::Vec3 half = before + (p.robot_after - before) * 0.5f;
    EXPECT_NEAR(at("/Robot").position().x, half.x, 0.05f) << "linear: halfway after 1 s";
    EXPECT_NEAR(at("/Robot").position().y, half.y, 0.05f);

    const double took = seconds_until(3, [&] { return shown(p.shown.front()); }) + 1.0;
    EXPECT_NEAR(took, 2.5, kFrame + 1e-6);
    for (const std::string& s : p.shown) EXPECT_TRUE(shown(s)) << s;
    expect_near(at("/Robot").position(), p.robot_after, "named axis moved, the others kept");
    EXPECT_FALSE(robot_moving());
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ArmorPhases, ACounterPastItsThresholdDoesNothing) {
  place_n(4, &AMC::_partsCount2, &AMC::OnClickPartsCount2);
  t.advance(3);
  ASSERT_TRUE(shown("/Other0"));
  at("/Other0").set_active(false);
  at("/Robot").set_position({5, 5, 0});

  place(&AMC::_partsCount2, &AMC::OnClickPartsCount2);
  t.advance(3);
  EXPECT_EQ(controller->_partsCount2, 5);
  EXPECT_FALSE(shown("/Other0"));
  EXPECT_FALSE(robot_moving());
  expect_near(at("/Robot").position(), {5, 5, 0});
}

TEST_F(ArmorPhases, LastPhaseResetsTheRobotThenTheFinaleFadesTheCover) {
  at("/Parts1").set_active(true);
  place_n(4, &AMC::_partsCount3, &AMC::OnClickPartsCount3);
  t.step();
  EXPECT_TRUE(shown("/Parts1"));

  place(&AMC::_partsCount3, &AMC::OnClickPartsCount3);
  EXPECT_FALSE(shown("/Parts1"));
  auto* helper = at("/Robot").get_component<MoveTweenHelper>();

  // 2 s later the robot is put back to its place and its own move (from y -6) begins.
  const double reset = seconds_until(3, [&] { return helper->enabled(); });
  EXPECT_NEAR(reset, 2.0, kFrame + 1e-6);
  t.step();
  expect_near(at("/Robot").local_position(), {0, -6, 0}, "the helper's move jumped to its start");
  t.advance(1.1);
  expect_near(at("/Robot").local_position(), {0, 0, 0}, "and came back to where it was reset");

  // The cover and the stage appear together 5 s after the last piece.
  const double cover =
      seconds_until(4, [&] { return shown("/Canvas/Fade"); }) + reset + 1.1 + kFrame;
  EXPECT_NEAR(cover, 5.0, kFrame + 1e-6);
  EXPECT_TRUE(shown("/Stage"));
  EXPECT_FALSE(controller->is_fading());

  t.advance(1.5 - kFrame / 2);
  EXPECT_TRUE(controller->is_fading());
  t.advance(2.0);
  const engine::Color mid = fade().color();
  EXPECT_NEAR(mid.a, 1 - 0.35f * 2.0f, 0.02f);
  EXPECT_EQ(mid.r, 1.0f) << "the fade paints the image white";
  EXPECT_EQ(mid.g, 1.0f);
  EXPECT_EQ(mid.b, 1.0f);

  t.advance(4.0);
  EXPECT_FALSE(controller->is_fading()) << "the fade stops after 5 s";
  EXPECT_NEAR(fade().color().a, 1 - 0.35f * 5.0f, 0.02f) << "not clamped";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ArmorPhases, AShortListStopsTheRoutineAtTheMissingEntry) {
  controller->otherparts.resize(2);
  controller->Stages.clear();

  place_n(4, &AMC::_partsCount, &AMC::OnClickPartsCount);
  EXPECT_FALSE(shown("/Parts2"));
  t.advance(3);
  EXPECT_FALSE(shown("/Parts1")) << "shown after the missing entry, so never";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("otherparts[2]"), std::string::npos) << errors[0];

  controller->start_routine(controller->LoadStage());
  t.advance(3.5);
  EXPECT_TRUE(shown("/Canvas/Fade")) << "shown before the missing stage";
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[1].find("Stages[0]"), std::string::npos) << errors[1];
  t.advance(2);
  EXPECT_FALSE(controller->is_fading());
}

TEST_F(ArmorPhases, AControllerGoneDuringTheWaitStopsThePhaseQuietly) {
  place_n(4, &AMC::_partsCount2, &AMC::OnClickPartsCount2);
  t.game().world().destroy(at("/Controller"));
  t.advance(3);
  EXPECT_FALSE(shown("/Parts3"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Armor_MainController"), std::string::npos) << errors[0];
}

}  // namespace
