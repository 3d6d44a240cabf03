// A runner built in code on the headless TestGame: "Main Camera" with the controller and a
// section template, the touch area, the robot (body with an animator, jet flame, effects and
// sounds, five life icons, the coin text), the panels and the ad-break holder, and hurdles and
// coins made on demand. Each piece can be left out to show what a broken scene does.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Game.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "games/runner/Create_run.h"
#include "games/runner/Hurdle_Create.h"
#include "games/runner/InputDownController.h"
#include "games/runner/RunMain_Controller.h"
#include "shell/tweens/Play2.h"
#include "shell/tweens/Translate.h"
#include "tests/support/LogLines.h"
#include "tests/support/TestGame.h"

namespace runnertest {

// The defaults describe a whole scene, and a test changes only the piece it is about. `lives` is
// the number of icons built, not the number of hits a run allows.
struct RigOptions {
  bool camera = true;
  int lives = 5;
  int coins = 0;  // the stored coin total at start
  bool score_text = true;
};

class RunnerRig {
 public:
  // Creates the objects, wires them together and then runs one frame. Whatever a start method
  // reads must be set before that frame, so new wiring belongs above it. The rig keeps references
  // to the game, so `t` must outlive it.
  explicit RunnerRig(test::TestGame& t, RigOptions o = {}) : t_(t), game_(t.game()) {
    engine::World& w = game_.world();
    // Stored before the robot exists, because the robot's start takes its total and the score text
    // from here.
    game_.settings().set_int("HighsSore", o.coins);
    // The controller sits on the camera, so without a camera `run` stays null, and the wiring
    // further down that needs it is skipped.
    if (o.camera) {
      engine::Object& cam = w.create("Main Camera");
      cam.set_position({0, 0, -10});
      cam.add_component<engine::Camera>();
      run = &cam.add_component<RunMain_Controller>();
      // The template is kept outside the scene and only its clones appear on the track. At 6 units
      // a second and one section every 2 s, the clones stand 12 units apart.
      auto section = w.make_detached("Section");
      section->set_tag("container");
      section->add_component<Translate>().Speed = -6;
      run->container = &w.add_template(std::move(section));
      run->timeload = 2;
    }
    track = &w.create("Track");
    pause = &w.create("GamePause");
    pause->set_active(false);
    hint = &w.create("Hint");
    over = &w.create("GameOver");
    over->set_active(false);

    engine::Object& touch = w.create("TouchArea");
    touch.set_position({0, 0, -1});
    touch_box = &touch.add_component<engine::BoxCollider2D>();
    touch_box->is_trigger = true;
    touch_box->size = {17.8f, 10};
    touch_area = &touch.add_component<Create_run>();

    robot = &w.create("Robot");
    robot->set_position({-5, 0, 0});
    body = &robot->add_component<engine::Rigidbody2D>();
    body->gravity_scale = 0;  // the robot holds still unless a test pushes it
    robot->add_component<engine::BoxCollider2D>().size = {1, 1.3f};
    engine::Object& animated = w.create("Body", robot);
    animator = &animated.add_component<engine::Animator>();
    fire = &w.create("Fire", robot);
    fire->set_active(false);
    electricity = &w.create("Electricity", robot).add_component<engine::ParticleSystem>();
    hit_stars = &w.create("HitStars", robot).add_component<engine::ParticleSystem>();
    // Not a child of the robot, since it is moved to the place where a coin was taken.
    coin_star = &w.create("CoinStar").add_component<engine::ParticleSystem>();
    sparkle = &w.create("Hit").add_component<engine::AudioSource>();
    coin_sound = &w.create("CoinSound").add_component<engine::AudioSource>();
    score = &w.create("Score").add_component<engine::Text>();
    for (int i = 0; i < o.lives; ++i) lives.push_back(&w.create("Life" + std::to_string(i)));
    engine::Object& ads = w.create("Ads");
    ads_holder = &ads;
    breaks = &ads.add_component<Play2>();
    breaks->Panel = &w.create("AdBreak");
    breaks->Panel->set_active(false);
    breaks->robot = &animated;
    // The ad break gets the same track and the same template as the controller, so both work on
    // the same sections.
    breaks->parent = track;
    if (run) breaks->container = run->container;

    robot_input = &robot->add_component<InputDownController>();
    robot_input->upForce = 30000;
    robot_input->fire = fire;
    // The names cross over here: `star` is the effect played for a coin, `Coinstar` the one played
    // for a hurdle.
    robot_input->star = coin_star;
    robot_input->Coinstar = hit_stars;
    robot_input->electricity = electricity;
    robot_input->sparkle = sparkle;
    robot_input->coin = coin_sound;
    // Left out, the text object still exists and `score` stays valid; only the robot does not know
    // it.
    if (o.score_text) robot_input->Scoretext = score;
    for (engine::Object* l : lives) robot_input->life.emplace_back(l);
    robot_input->gameover = over;
    // The controller gets this same hint as its panel, so a pause, the end of the run and the
    // first finished flight all hide one object.
    robot_input->panel = hint;
    robot_input->ads = &ads;

    touch_area->RobotHandler = animator;
    touch_area->run = sparkle;
    touch_area->fly = coin_sound;
    if (run) {
      run->GamePause = pause;
      run->panel = hint;
      run->btndown = touch_box;
      run->parent = track;
    }
    t.step();  // every start runs
  }

  // A hurdle: tag "hurdle", a trigger box, two children each with a picture child.
  engine::Object& hurdle(bool with_children = true) {
    // Hurdles and coins share one counter, so their names never repeat and an error line that
    // gives a path points at one object.
    engine::Object& h = game_.world().create("Hurdle" + std::to_string(made_++));
    h.set_tag("hurdle");
    h.set_position({20, 0, 0});  // far from the robot: tests deliver the contact themselves
    h.add_component<engine::BoxCollider2D>().is_trigger = true;
    // Makes Lower/Glow and Upper/Glow. The inner call creates the part, the outer one its picture,
    // which has to be the part's first child because that is what a hit switches off.
    if (with_children)
      for (const char* part : {"Lower", "Upper"})
        game_.world().create("Glow", &game_.world().create(part, &h));
    return h;
  }
  engine::Object& coin(engine::Vec3 at = {20, 3, 0}) {
    engine::Object& c = game_.world().create("Coin" + std::to_string(made_++));
    // The tag is what marks a coin. It has no collider, because touch() hands the object over
    // directly.
    c.set_tag("Finish");
    c.set_position(at);
    return c;
  }
  // Calls the contact handler itself, with no physics step, so its effects can be checked as soon
  // as this returns. The guard turns a failure in the handler into an error line instead of
  // letting it reach the test.
  void touch(engine::Object& other) {
    game_.guard(robot_input, "contact", [&] { robot_input->on_trigger_enter_2d(other); });
  }
  // The fallback of -1 keeps "nothing stored" apart from a stored total of 0.
  int stored() { return game_.settings().get_int("HighsSore", -1); }
  // Counts clones by name. The template is not a child of the track, so it is not included.
  int sections() {
    int n = 0;
    for (engine::Object* c : track->children()) n += c->name() == "Section(Clone)";
    return n;
  }

  test::TestGame& t_;
  engine::Game& game_;
  // Null when the rig is built without a camera; tests that use it need the default options.
  RunMain_Controller* run = nullptr;
  Create_run* touch_area = nullptr;
  engine::BoxCollider2D* touch_box = nullptr;
  InputDownController* robot_input = nullptr;
  engine::Rigidbody2D* body = nullptr;
  engine::Animator* animator = nullptr;
  engine::ParticleSystem *electricity = nullptr, *hit_stars = nullptr, *coin_star = nullptr;
  engine::AudioSource *sparkle = nullptr, *coin_sound = nullptr;
  engine::Text* score = nullptr;
  Play2* breaks = nullptr;
  engine::Object *robot = nullptr, *fire = nullptr, *track = nullptr, *pause = nullptr,
                 *hint = nullptr, *over = nullptr, *ads_holder = nullptr;
  std::vector<engine::Object*> lives;
  // Set up before the constructor's body runs, so lines logged while the rig is built and in its
  // first frame are caught too. It must stay below `game_`, which it reads.
  test::ErrorLines errors{game_.log()};

 private:
  int made_ = 0;
};

}  // namespace runnertest
