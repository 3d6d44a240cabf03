// Script steps at run time. A step that cannot be carried out (no such object, no screen
// position, no such component on the object) is an error line in the log and is skipped, so
// one stale path does not stop the rest of a scripted run.
#include "app/ScriptPlayer.h"

#include <algorithm>
#include <utility>

#include "engine/core/Game.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/time/Waits.h"

namespace app {

using engine::kTimeTolerance;

ScriptPlayer::ScriptPlayer(engine::Game& game, std::vector<ScriptStep> steps)
    : game_(game), steps_(std::move(steps)) {}

bool ScriptPlayer::idle() const {
  return next_ >= steps_.size() && !drag_ && !pointer_release_ && !key_release_;
}

void ScriptPlayer::before_frame(double t) {
  // A gesture in progress was begun through the input module, so it is there.
  if (key_release_ || pointer_release_ || drag_) {
    engine::Input& in = game_.require<engine::Input>();
    if (key_release_ && t > *key_release_ + kTimeTolerance) {
      in.queue_key_up(engine::kKeyBack);
      key_release_.reset();
    }
    if (pointer_release_) {
      if (t > pointer_release_->after + kTimeTolerance) {
        in.queue_pointer_up(pointer_release_->at);
        pointer_release_.reset();
      }
    } else if (drag_ && t > drag_->start + kTimeTolerance) {
      const double p =
          drag_->seconds <= 0 ? 1.0 : std::clamp((t - drag_->start) / drag_->seconds, 0.0, 1.0);
      in.queue_pointer_move(drag_->from + (drag_->to - drag_->from) * static_cast<float>(p));
      // The release comes a frame after the last move, so the dragged object gets one drag
      // step at the target before it is dropped.
      if (p >= 1.0 - kTimeTolerance) {
        pointer_release_ = Owed{drag_->to, t};
        drag_.reset();
      }
    }
  }
  while (next_ < steps_.size() && steps_[next_].at <= t + kTimeTolerance)
    perform(steps_[next_++], t);
}

void ScriptPlayer::perform(const ScriptStep& step, double now) {
  // `now` is the real time of the frame these events will be applied in.
  switch (step.kind) {
    case StepKind::Tap:
    case StepKind::Down: {
      engine::Input* in = input(step);
      auto at = in ? screen_position(step, step.path) : std::nullopt;
      if (!at) return;
      drag_.reset();
      pointer_release_.reset();
      in->queue_pointer_down(*at);
      if (step.kind == StepKind::Tap) pointer_release_ = Owed{*at, now};
      return;
    }
    case StepKind::Up:
      if (engine::Input* in = input(step)) {
        drag_.reset();
        pointer_release_.reset();
        in->queue_pointer_up();
      }
      return;
    case StepKind::Drag: {
      engine::Input* in = input(step);
      auto from = in ? screen_position(step, step.path) : std::nullopt;
      auto to = from ? screen_position(step, step.to) : std::nullopt;
      if (!to) return;
      pointer_release_.reset();
      in->queue_pointer_down(*from);
      drag_ = Drag{*from, *to, now, step.seconds};
      return;
    }
    case StepKind::Pointer:
      if (engine::Input* in = input(step)) {
        drag_.reset();
        pointer_release_.reset();
        if (step.action == PointerAction::Down)
          in->queue_pointer_down(step.point);
        else if (step.action == PointerAction::Move)
          in->queue_pointer_move(step.point);
        else
          in->queue_pointer_up(step.point);
      }
      return;
    case StepKind::Key:
      if (engine::Input* in = input(step)) {
        in->queue_key_down(step.key);
        key_release_ = now;
      }
      return;
    case StepKind::Call:
      // Run inside the frame itself, once its clock has advanced to `now`: run now, between
      // frames, whatever the call schedules would count from the previous frame's time.
      game_.scheduler().start(call_in_frame(step), nullptr, nullptr, "script call");
      return;
    case StepKind::Focus:
      if (engine::Input* in = input(step)) in->set_focus(step.focus);
      return;
    case StepKind::Quit:
      game_.request_quit();
      return;
  }
}

engine::Input* ScriptPlayer::input(const ScriptStep& step) {
  // A script is outside input too: a game without the module skips the step with the reason.
  try {
    return &game_.require<engine::Input>();
  } catch (const engine::MissingService& e) {
    skip(step, e.what());
    return nullptr;
  }
}

engine::Object* ScriptPlayer::object_at(const ScriptStep& step, const std::string& path) {
  engine::Object* o = game_.world().find_path(path);
  if (!o || o->is_destroying()) {
    skip(step, "no object at " + path);
    return nullptr;
  }
  return o;
}

std::optional<engine::Vec2> ScriptPlayer::screen_position(const ScriptStep& step,
                                                          const std::string& path) {
  engine::Object* o = object_at(step, path);
  if (!o) return std::nullopt;
  engine::Input* in = &game_.require<engine::Input>();
  if (!in->has_locator()) {
    skip(step, "no screen locator is installed (the render and UI modules provide it)");
    return std::nullopt;
  }
  auto at = in->locate(*o);
  if (!at) skip(step, path + " has no position on the screen");
  return at;
}

engine::Routine<> ScriptPlayer::call_in_frame(ScriptStep step) {
  co_await engine::next_frame();
  call(step);
}

void ScriptPlayer::call(const ScriptStep& step) {
  engine::Object* o = object_at(step, step.path);
  if (!o) return;
  engine::Component* c = o->get_component(step.component);
  if (!c) {
    skip(step, step.path + " has no " + step.component + " component");
    return;
  }
  const engine::OpInfo* op = c->type().find_op(step.method);
  if (!op) {
    skip(step, step.component + " has no operation " + step.method);
    return;
  }
  game_.guard(c, step.method, [&] { op->call(*c, step.arg); });
}

void ScriptPlayer::skip(const ScriptStep& step, const std::string& why) {
  game_.log().error("script: step " + step.pointer + " (" + step.describe() + "): " + why +
                    "; skipped");
}

}  // namespace app
