// ScriptPlayer: turns script steps into input events, calls and quits as frames go by. The
// runner (and TestGame) calls before_frame with the real time the coming frame will have; due
// steps and the continuation of gestures (a tap's release, a drag's moves) are queued then, and
// Input applies them in that frame's input phase; a call step runs in that frame's routines.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "app/Script.h"
#include "engine/core/Math.h"
#include "engine/time/Routine.h"

namespace engine {
class Game;
class Input;
class Object;
}  // namespace engine

namespace app {

class ScriptPlayer {
 public:
  explicit ScriptPlayer(engine::Game& game, std::vector<ScriptStep> steps = {});

  // Queues everything due by `frame_real_time`: first what earlier gestures owe this frame,
  // then every step whose `at` has come, in order.
  void before_frame(double frame_real_time);
  // Runs one step, whatever its `at`, for the frame whose real time is `frame_real_time`;
  // gestures continue in the frames after it.
  void perform(const ScriptStep& step, double frame_real_time);

  // No step left and no gesture in progress.
  bool idle() const;

 private:
  struct Drag {
    engine::Vec2 from, to;
    double start, seconds;
  };

  engine::Input* input(const ScriptStep& step);
  // The object's screen position; otherwise an error line naming the step, and nothing.
  std::optional<engine::Vec2> screen_position(const ScriptStep& step, const std::string& path);
  engine::Object* object_at(const ScriptStep& step, const std::string& path);
  void skip(const ScriptStep& step, const std::string& why);
  void call(const ScriptStep& step);
  // A call step waits for the frame it was queued for, then runs.
  engine::Routine<> call_in_frame(ScriptStep step);

  engine::Game& game_;
  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
  // What a step owes the frame after the one it ran in (its time is `after`): the pointer's
  // release, the back key's release.
  struct Owed {
    engine::Vec2 at;
    double after;
  };
  std::optional<Owed> pointer_release_;
  std::optional<double> key_release_;
  std::optional<Drag> drag_;
};

}  // namespace app
