/*
 * Plays a fixed sequence as one coroutine and then loads the next scene. Each jump starts a move,
 * an animation trigger and the fire together, and hiding the fire is left to a separate delayed
 * call so that the coroutine can keep its own spacing.
 */
#include "shell/tweens/Demo_Play.h"

#include "engine/anim/Animator.h"
#include "engine/core/Game.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Waits.h"
#include "engine/tween/Tweens.h"

void Demo_Play::start() {
  start_routine(play(), "Start");
}

engine::Routine<> Demo_Play::play() {
  // Jumps fall at 0.5, 3.5, 6.5 and 9.5 s, the last rise at 12.5 s and the load at 15.5 s.
  co_await engine::wait_seconds(kFirstWait);
  for (int jump = 0; jump < kJumps; ++jump) {
    rise();
    characterHAndler->set_trigger(kJumpTrigger);
    Fire->set_active(true);
    // The string must match the operation name in register_type.
    invoke("Wait", kFireShown);
    co_await engine::wait_seconds(kJumpSpacing);
  }
  rise();
  co_await engine::wait_seconds(kJumpSpacing);
  engine::SceneManager::of(game()).load(kNextScene);
}

void Demo_Play::rise() {
  // World space, linear, one second: the only elements the demo sets.
  game().require<engine::Tweens>().start(*Player, {.operation = engine::TweenOperation::Move,
                                                   .y = kJumpHeight,
                                                   .time = 1,
                                                   .ease = engine::Ease::Linear});
}

void Demo_Play::Wait() {
  Fire->set_active(false);
}

void Demo_Play::register_type(engine::TypeRegistry& types) {
  types.add<Demo_Play>("Demo_Play")
      .field("Player", &Demo_Play::Player)
      .field("characterHAndler", &Demo_Play::characterHAndler)
      .field("Fire", &Demo_Play::Fire)
      .op("Wait", &Demo_Play::Wait);
}
