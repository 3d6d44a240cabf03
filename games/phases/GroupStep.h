// The step both robot-building scenes take when a group of parts is complete: the robot slides
// along one axis of its world position (the other axes keep theirs), the finished group hides at
// once, and after a pause the next group and whatever comes with it show. Each controller is a
// table of these steps over its own counters and groups.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/time/Waits.h"

namespace phases {

struct GroupStep {
  // Exactly this many parts finish the group; a counter that passes it never runs it again.
  int32_t threshold = 0;
  bool along_x = false;
  float robot_to = 0;
  float robot_seconds = 2.0f;
  double next_after_seconds = 2.5;
};

// Slides `robot` as `step` says, linearly, in world space.
void slide_robot(engine::Component& owner, engine::Object& robot, const GroupStep& step);

// The routines run on the slot that placed the part, so the controller may be gone by the time
// a wait ends; the checked reference turns that into a logged stop instead of a dangling pointer.
template <class Controller>
engine::Ref<Controller> keep(Controller* self) {
  return engine::Ref<Controller>(self, Controller::kInstanceName);
}

// Runs one group step of `self` for a counter that now reads `count`: `done` hides at once and
// `show_next(controller)` runs after the pause, on the controller if it is still there.
template <class Controller, class ShowNext>
engine::Routine<> run_group_step(Controller* self, int32_t count, GroupStep step,
                                 engine::Ref<engine::Object> Controller::*done,
                                 ShowNext show_next) {
  if (count != step.threshold) co_return;
  const auto kept = keep(self);
  slide_robot(*self, *self->Robot, step);
  (self->*done)->set_active(false);
  co_await engine::wait_seconds(step.next_after_seconds);
  show_next(*kept);
}

}  // namespace phases
