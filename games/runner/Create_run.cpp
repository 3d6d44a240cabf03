/*
 * Publishes a held finger as isrun, which InputDownController polls through current() in its
 * update. start makes this object the current instance, so it has to run before current() can
 * succeed, and it clears any isrun value loaded from scene data.
 */
#include "games/runner/Create_run.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "games/runner/RunMain_Controller.h"

Create_run& Create_run::current() {
  if (!instance) throw engine::MissingReference("Create_run.instance (a started touch area)");
  return *instance;
}

void Create_run::start() {
  instance = this;
  isrun = false;
}

void Create_run::on_pointer_down() {
  if (!RunMain_Controller::of(game()).IsContainer) return;
  isrun = true;
  RobotHandler->set_trigger("IsJump");
  // Both sounds are stopped, whichever one is playing; Char_run starts the running sound again on
  // landing.
  run->stop();
  fly->stop();
}

void Create_run::on_pointer_up() {
  if (!RunMain_Controller::of(game()).IsContainer) return;
  isrun = false;
}

void Create_run::register_type(engine::TypeRegistry& types) {
  types.add<Create_run>("Create_run")
      .field("RobotHandler", &Create_run::RobotHandler)
      .field("isrun", &Create_run::isrun)
      .field("run", &Create_run::run)
      .field("fly", &Create_run::fly);
}
