// Assembler_MainController's own last group over a small fixture scene: the pose change's
// timeline and the cover's fade (groups 1 to 3 are the shared group step, tested in
// tests/games/phases). `place` does what a slot does once its part has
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
#include "tests/support/LogLines.h"
#include "tests/support/Near.h"
#include "tests/support/TestGame.h"

namespace {

using AMC = Assembler_MainController;
using Counter = int32_t AMC::*;
using GroupRoutine = engine::Routine<> (AMC::*)();

// The waits below are measured by stepping frames, so a change may be noticed up to one frame
// late; the checks allow for that plus a small rounding margin.
constexpr double kFrame = 1.0 / 60.0;

class AssemblerPhases : public ::testing::Test {
 protected:
  void SetUp() override {
    t.load("tests/fixtures/placement/assembler_phases.scene.json");
    t.step();  // components start
    // The instance is read after the first step because components start there. If it is null, the
    // fatal assert in SetUp keeps the test body from running and dereferencing it.
    controller = AMC::instance;
    ASSERT_NE(controller, nullptr);
  }

  engine::Object& at(const std::string& path) { return t.at(path); }
  bool shown(const std::string& path) { return at(path).active_self(); }
  void place(Counter counter, GroupRoutine routine) {
    controller->*counter += 1;
    // The routine is started on the slot's first component, not on the controller, so the
    // fixture's /Slot must carry at least one component.
    at("/Slot").components().front()->start_routine((controller->*routine)());
  }
  void place_n(int n, Counter counter, GroupRoutine routine) {
    for (int i = 0; i < n; ++i) place(counter, routine);
  }
  bool robot_moving() {
    return t.game().subsystem<engine::Tweens>()->is_running(at("/Robot"),
                                                            engine::TweenOperation::Move);
  }
  engine::Image& cover() { return *at("/Canvas/Cover").get_component<engine::Image>(); }

  test::TestGame t;
  AMC* controller = nullptr;
  // Declared after t because its initializer reads t's log; members are initialised in declaration
  // order.
  test::ErrorLines errors{t.game().log()};
};

TEST_F(AssemblerPhases, LastGroupShowsTheCoverSwapsTheStagesAndFadesTheCover) {
  at("/Parts4").set_active(true);
  const engine::Vec3 robot = at("/Robot").position();
  place_n(5, &AMC::_partsCount3, &AMC::OnClickPartsCount3);
  // Three seconds is twice the 1.5 s delay measured below, so a cover set off too early by the
  // fifth part would be showing by now.
  t.advance(3);
  EXPECT_FALSE(shown("/Canvas/Cover")) << "five of six parts change nothing";

  place(&AMC::_partsCount3, &AMC::OnClickPartsCount3);
  EXPECT_FALSE(robot_moving()) << "the last group does not move the robot";
  const double shown_after = t.seconds_until(2, [&] { return shown("/Canvas/Cover"); });
  EXPECT_NEAR(shown_after, 1.5, kFrame + 1e-6);
  EXPECT_TRUE(shown("/Parts4"));

  // Each measurement starts where the previous one ended: the cover at 1.5 s, the swap 2 s later
  // at 3.5 s and the fade at 4 s after the sixth part.
  const double swap = t.seconds_until(3, [&] { return !shown("/Stage0"); });
  EXPECT_NEAR(swap, 2.0, kFrame + 1e-6);
  for (const char* gone : {"/Drag0", "/Drag1", "/Parts4"}) EXPECT_FALSE(shown(gone)) << gone;
  EXPECT_FALSE(shown("/Stage1")) << "the second stage waits for the fade";
  EXPECT_FALSE(controller->is_fading());

  const double fade = t.seconds_until(1, [&] { return controller->is_fading(); });
  EXPECT_NEAR(fade, 0.5, kFrame + 1e-6);
  for (const char* come : {"/Stage1", "/Drag2", "/Drag3"}) EXPECT_TRUE(shown(come)) << come;

  t.advance(1.0);
  const engine::Color mid = cover().color();
  EXPECT_NEAR(mid.a, 0.5f, 0.02f) << "half its opacity per second";
  EXPECT_EQ(mid.r, 1.0f) << "painted white on every step";
  EXPECT_EQ(mid.g, 1.0f);
  EXPECT_EQ(mid.b, 1.0f);
  // Three seconds of fading in total gives 1 - 0.5 * 3 = -0.5.
  t.advance(2.0);
  EXPECT_TRUE(controller->is_fading()) << "nothing stops it";
  EXPECT_NEAR(cover().color().a, -0.5f, 0.02f) << "not clamped";
  EXPECT_TRUE(test::near(at("/Robot").position(), robot));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AssemblerPhases, WaitStartsTheFadeWhateverThePhase) {
  // The routine that shows the cover does not run in this test, so the cover is activated by hand.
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
  // Started directly, so the 1.5 s before the cover does not apply: the swap is due at 2 s, and
  // 2.1 s is just past it.
  controller->start_routine(controller->changepose());
  t.advance(2.1);
  EXPECT_FALSE(shown("/Stage0")) << "hidden before the missing entry";
  EXPECT_FALSE(shown("/Drag0"));
  EXPECT_TRUE(shown("/Parts4")) << "what comes after the missing entry is left alone";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Drag_Stage[1]"), std::string::npos) << errors[0];
  // This reaches 3.1 s, beyond the 2.5 s at which the fade and the second stage would have come,
  // so the routine has really ended.
  t.advance(1);
  EXPECT_FALSE(controller->is_fading());
  EXPECT_FALSE(shown("/Stage1"));
}

}  // namespace
