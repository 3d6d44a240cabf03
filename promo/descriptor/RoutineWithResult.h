// RoutineWithResult: runs a routine that produces a value on an owner component and keeps the
// value in `result`, so the creator can wait for the handle and read it afterwards.
//
//   auto r = RoutineWithResult<bool>::start(*this, downloadImage(i));
//   co_await engine::wait_for(r->handle);
//   if (!r->result.value_or(false)) ...
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace promo {

template <class T>
class RoutineWithResult {
 public:
  // Starts `target` at once on `owner`; it stops with the owner's object.
  static std::shared_ptr<RoutineWithResult> start(engine::Component& owner,
                                                  engine::Routine<T> target) {
    auto r = std::make_shared<RoutineWithResult>();
    r->handle = owner.start_routine(run(std::move(target), r), "RoutineWithResult");
    return r;
  }

  engine::RoutineHandle handle;
  // Empty until the target ends with a value.
  std::optional<T> result;

 private:
  static engine::Routine<> run(engine::Routine<T> target, std::shared_ptr<RoutineWithResult> self) {
    self->result.emplace(co_await target);
  }
};

}  // namespace promo
