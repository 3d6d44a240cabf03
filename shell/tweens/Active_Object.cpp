/*
 * Runs a timed reveal as a coroutine on this component: the bound operation only starts it and
 * returns, and the loop then moves on by one entry per wait.
 */
#include "shell/tweens/Active_Object.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/time/Waits.h"

void Active_Object::OnclickActiveObject_Method() {
  start_routine(LoadDisActiveObject(), "LoadDisActiveObject");
}

engine::Routine<> Active_Object::LoadDisActiveObject() {
  // By index, not by iterator: scene events may replace the list while a sequence waits.
  for (std::size_t i = 0; i < _numberOfObject.size(); ++i) {
    _numberOfObject[i]->set_active(true);
    // With three objects and Time 1 they appear at 0, 1 and 2 s.
    co_await engine::wait_seconds(Time);
  }
}

void Active_Object::register_type(engine::TypeRegistry& types) {
  types.add<Active_Object>("Active_Object")
      .field("Time", &Active_Object::Time)
      .field("_numberOfObject", &Active_Object::_numberOfObject)
      .op("OnclickActiveObject_Method", &Active_Object::OnclickActiveObject_Method)
      .op("LoadDisActiveObject", &Active_Object::LoadDisActiveObject);
}
