/*
 * Filters collisions by tag and run state, then switches the robot's animation and sound over to
 * running.
 */
#include "games/runner/Char_run.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "games/runner/RunMain_Controller.h"

void Char_run::on_collision_enter_2d(engine::Object& other) {
  // The tag is tested first, so contacts with other objects never look up the run controller.
  // Outside a run, the player's landing changes nothing.
  if (other.tag() != "Player" || !RunMain_Controller::of(game()).IsContainer) return;
  RobotHandLer->set_trigger("IsRun");
  RobotHandLer->rebind();
  run->play();
  fly->stop();
}

void Char_run::register_type(engine::TypeRegistry& types) {
  types.add<Char_run>("Char_run")
      .field("RobotHandLer", &Char_run::RobotHandLer)
      .field("run", &Char_run::run)
      .field("fly", &Char_run::fly);
}
