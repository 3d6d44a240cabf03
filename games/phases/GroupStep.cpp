/*
 * Turns a step's data into one tween of the robot; run_group_step calls it before hiding the
 * finished group and waiting.
 */
#include "games/phases/GroupStep.h"

#include "engine/core/Game.h"
#include "engine/tween/Tweens.h"

namespace phases {

void slide_robot(engine::Component& owner, engine::Object& robot, const GroupStep& step) {
  // Neither x nor y is filled in here: the one left unset is what lets the robot keep that
  // coordinate.
  engine::TweenRequest move{.operation = engine::TweenOperation::Move,
                            .time = step.robot_seconds,
                            .ease = engine::Ease::Linear,
                            .space = engine::TweenSpace::World};
  if (step.along_x)
    move.x = step.robot_to;
  else
    move.y = step.robot_to;
  owner.game().require<engine::Tweens>().start(robot, move);
}

}  // namespace phases
