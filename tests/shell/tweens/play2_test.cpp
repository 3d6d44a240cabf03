// Play2 on the headless clock: the runner's world (sections under `parent`, the section
// template, the robot's animator and its input component) stands still for 2 s every 35 s of
// game time, never while paused, never once Play2 is gone, and is let go if Play2 goes mid-break.
#include "shell/tweens/Play2.h"
#include "engine/anim/Animator.h"
#include "shell/tweens/Translate.h"
#include "tests/shell/tweens/TweensFixture.h"

namespace tweentest {
namespace {

// The runner's input component as Play2 knows it: by its type's name on the robot's parent.
class InputDownController : public engine::Component {};

class Play2Test : public TweensGame {
 protected:
  Play2Test() {
    game.types().add<InputDownController>(Play2::kInputType);
    engine::Object& robot_root = make("Robot");
    input = &robot_root.add_component<InputDownController>();
    animator = &make("Body", {}, &robot_root).add_component<engine::Animator>();
    track = &make("Track");
    auto section = game.world().make_detached("Template");
    template_mover = &section->add_component<Translate>();
    template_mover->Speed = -6;
    section_template = &game.world().add_template(std::move(section));
    cover = &make("AdBreak");
    cover->set_active(false);
    holder = &make("Ads");
    breaks = &holder->add_component<Play2>();
    breaks->Panel = cover;
    breaks->robot = &animator->object();
    breaks->parent = track;
    breaks->container = section_template;
    spawn();
    game.step();  // Play2 starts
    t0 = game.clock().real_time();
  }

  // Sections come and go (each removes itself after 20 s), as in the runner: a new one every
  // 2 s of game time, cloned from the template.
  void spawn() {
    game.world().clone(*section_template, track);
    spawned_at = game.clock().game_time();
  }
  void step_world() {
    if (game.clock().game_time() - spawned_at >= 2) spawn();
  }
  std::vector<Translate*> movers() const {
    std::vector<Translate*> out;
    for (engine::Object* c : track->children())
      if (auto* m = c->get_component<Translate>()) out.push_back(m);
    return out;
  }
  void run_world(double seconds) {
    run_watching(seconds, [&] { step_world(); });
  }

  // The world stands still: every piece is off, and the cover is up.
  bool frozen() const {
    bool all_off = !input->enabled() && !animator->enabled() && !template_mover->enabled();
    for (Translate* m : movers()) all_off = all_off && !m->enabled();
    return all_off && cover->active_self();
  }
  bool running() const {
    bool all_on = input->enabled() && animator->enabled() && template_mover->enabled();
    for (Translate* m : movers()) all_on = all_on && m->enabled();
    return all_on && !cover->active_self();
  }
  // Real seconds after the start at which the world froze and was let go again.
  void watch(double seconds, const std::function<void(double)>& before_each = {}) {
    bool was = false;
    run_watching(seconds, [&] {
      const double t = game.clock().real_time() - t0;
      if (before_each) before_each(t);
      step_world();
      const bool now = frozen();
      if (now && !was) froze.push_back(t);
      if (!now && was) {
        EXPECT_TRUE(running()) << "everything comes back at once, at " << t;
        released.push_back(t);
      }
      was = now;
    });
  }

  InputDownController* input = nullptr;
  engine::Animator* animator = nullptr;
  engine::Object *track = nullptr, *cover = nullptr, *holder = nullptr;
  Translate* template_mover = nullptr;
  engine::Object* section_template = nullptr;
  double spawned_at = 0;
  Play2* breaks = nullptr;
  double t0 = 0;
  std::vector<double> froze, released;
};

TEST_F(Play2Test, BreaksAtThirtyFiveAndSeventySecondsForTwoSeconds) {
  watch(75);
  ASSERT_EQ(froze.size(), 2u);
  ASSERT_EQ(released.size(), 2u);
  EXPECT_NEAR(froze[0], 35, 1.5 * kFrame);
  EXPECT_NEAR(released[0], 37, 1.5 * kFrame);
  EXPECT_NEAR(froze[1], 70, 1.5 * kFrame);
  EXPECT_NEAR(released[1], 72, 1.5 * kFrame);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Play2Test, NoBreakWhilePausedBeforeThirtyFiveSeconds) {
  watch(100, [&](double t) { game.clock().set_time_scale(t >= 10 ? 0 : 1); });
  EXPECT_TRUE(froze.empty());
}

TEST_F(Play2Test, NoBreakOnceTheRunHasRemovedIt) {
  run_world(20);
  game.world().destroy(*breaks);
  watch(60);
  EXPECT_TRUE(froze.empty());
  EXPECT_TRUE(running());
}

TEST_F(Play2Test, RemovedInTheMiddleOfABreakItLetsTheWorldGo) {
  run_world(35.5);
  ASSERT_TRUE(frozen());
  game.world().destroy(*breaks);
  game.step();
  EXPECT_TRUE(running());
  EXPECT_EQ(holder->get_component<Play2>(), nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Play2Test, ARobotWithoutItsInputComponentStillEndsTheBreak) {
  game.world().destroy(*input);
  game.step();
  breaks->PlayAds1();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("InputDownController"), std::string::npos) << errors[0];
  for (Translate* m : movers()) EXPECT_FALSE(m->enabled()) << "the rest of the world still stops";
  run(2.1);
  EXPECT_FALSE(cover->active_self());
  for (Translate* m : movers()) EXPECT_TRUE(m->enabled());
}

}  // namespace
}  // namespace tweentest
