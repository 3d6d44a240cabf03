// Demo_Play on the fixture's "Demo" scene: four jumps (trigger, fire shown for a second), one
// more rise, and "Demo_Selection" 15.5 s of game time after the start.
#include <cmath>

#include "engine/anim/Animator.h"
#include "tests/shell/tweens/TweensFixture.h"

namespace tweentest {
namespace {

struct DemoRecord {
  std::vector<double> jumps;      // the robot's animator entered "Jump"
  std::vector<double> fire_on;    // Fire became active
  std::vector<double> fire_off;   // Fire became inactive
  double loaded = -1;             // "Demo_Selection" became the open scene
  float robot_y_after_first = 0;  // at 2 s, once the first rise is over
};

class DemoPlayTest : public TweensGame {
 protected:
  // Plays the demo for `seconds` of real time; `pause` (from, to) holds the time scale at 0.
  DemoRecord play(double seconds, std::pair<double, double> pause = {-1, -1}) {
    scenes->load_now("Demo");
    game.step();  // Demo_Play starts here
    const double start_real = game.clock().real_time();
    const double start_game = game_time();
    engine::Object* robot = game.world().find("Robot");
    engine::Object* fire = game.world().find_path("/Fire");
    auto* animator = robot->get_component<engine::Animator>();

    DemoRecord r;
    bool was_jumping = false, was_burning = false;
    run_watching(seconds, [&] {
      const double real = game.clock().real_time() - start_real;
      game.clock().set_time_scale(real >= pause.first && real < pause.second ? 0 : 1);
      const double t = game_time() - start_game;
      if (scenes->active_name() == "Demo_Selection") {
        if (r.loaded < 0) r.loaded = t;
        return;
      }
      const bool jumping = animator->state() == "Jump";
      if (jumping && !was_jumping) r.jumps.push_back(t);
      was_jumping = jumping;
      const bool burning = fire->active_self();
      if (burning != was_burning) (burning ? r.fire_on : r.fire_off).push_back(t);
      was_burning = burning;
      if (std::abs(t - 2) < kFrame / 2) r.robot_y_after_first = robot->position().y;
    });
    return r;
  }

  static void expect_times(const std::vector<double>& got, const std::vector<double>& want,
                           const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], want[i], 1.5 * kFrame) << what << " " << i;
  }
};

TEST_F(DemoPlayTest, FourJumpsThenDemoSelectionAfterFifteenAndAHalfSeconds) {
  const DemoRecord r = play(17);
  expect_times(r.jumps, {0.5, 3.5, 6.5, 9.5}, "IsJump");
  expect_times(r.fire_on, {0.5, 3.5, 6.5, 9.5}, "Fire shown");
  expect_times(r.fire_off, {1.5, 4.5, 7.5, 10.5}, "Fire hidden");
  EXPECT_NEAR(r.robot_y_after_first, 1.71f, kNear);
  EXPECT_NEAR(r.loaded, 15.5, 1.5 * kFrame);
  EXPECT_EQ(scenes->active_name(), "Demo_Selection");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DemoPlayTest, APausedGameHoldsTheSequence) {
  // Five seconds of real time at scale 0, in the middle of the second jump's wait.
  const DemoRecord r = play(23, {5, 10});
  expect_times(r.jumps, {0.5, 3.5, 6.5, 9.5}, "IsJump in game time");
  EXPECT_NEAR(r.loaded, 15.5, 1.5 * kFrame) << "game time of the load";
  EXPECT_EQ(scenes->active_name(), "Demo_Selection");
}

TEST_F(DemoPlayTest, NothingLoadsBeforeTheSequenceEnds) {
  const DemoRecord r = play(15.4);
  EXPECT_LT(r.loaded, 0);
  EXPECT_EQ(scenes->active_name(), "Demo");
}

}  // namespace
}  // namespace tweentest
