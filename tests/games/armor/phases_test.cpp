// Armor_MainController's own last phase over the phases fixture: the finale's times and fade,
// and the stops when the scene data is short (phases 1 to 3 are the shared group step, tested in
// tests/games/phases).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Game.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "shell/tweens/MoveTweenHelper.h"
#include "tests/games/armor/ArmorFixture.h"
#include "tests/support/Near.h"

namespace {

using armortest::ArmorFixture;
using armortest::Counter;
using armortest::PhaseRoutine;
using AMC = Armor_MainController;

constexpr double kFrame = 1.0 / 60.0;

class ArmorPhases : public ArmorFixture {
 protected:
  void SetUp() override { open(); }

  bool robot_moving() {
    return t.game().subsystem<engine::Tweens>()->is_running(at("/Robot"),
                                                            engine::TweenOperation::Move);
  }
  engine::Image& fade() { return *at("/Canvas/Fade").get_component<engine::Image>(); }
};

TEST_F(ArmorPhases, LastPhaseResetsTheRobotThenTheFinaleFadesTheCover) {
  at("/Parts1").set_active(true);
  place_n(4, &AMC::_partsCount3, &AMC::OnClickPartsCount3);
  t.step();
  EXPECT_TRUE(shown("/Parts1"));

  place(&AMC::_partsCount3, &AMC::OnClickPartsCount3);
  EXPECT_FALSE(shown("/Parts1"));
  auto* helper = at("/Robot").get_component<MoveTweenHelper>();

  // 2 s later the robot is put back to its place and its own move (from y -6) begins.
  const double reset = t.seconds_until(3, [&] { return helper->enabled(); });
  EXPECT_NEAR(reset, 2.0, kFrame + 1e-6);
  t.step();
  EXPECT_TRUE(test::near(at("/Robot").local_position(), {0, -6, 0}))
      << "the helper's move jumped to its start";
  t.advance(1.1);
  EXPECT_TRUE(test::near(at("/Robot").local_position(), {0, 0, 0}))
      << "and came back to where it was reset";

  // The cover and the stage appear together 5 s after the last piece.
  const double cover =
      t.seconds_until(4, [&] { return shown("/Canvas/Fade"); }) + reset + 1.1 + kFrame;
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

}  // namespace
