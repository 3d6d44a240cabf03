// Tweens: the tween service. Game components hand it TweenRequest values (move, rotate, rotate
// by, scale; to or from; delay, easing, loops, space, completion call) and it runs them on game
// time after the frame's routines; it also carries the one-call service (OneCall).
#pragma once

#include <memory>

#include "engine/core/Subsystem.h"
#include "engine/tween/TweenRequest.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

class Game;
class OneCall;

class Tweens : public Subsystem {
 public:
  static constexpr ServiceInfo kService{"engine::Tweens", "engine::install_tween(game)"};

  using Operation = TweenOperation;

  explicit Tweens(Game& game);
  ~Tweens() override;

  // The conflict rule: while `target` runs a tween of the same operation, a request equal to
  // the running one in every element (TweenRequest::operator==) is dropped and false returned;
  // any other request stops the running tween where it is and starts from the current values.
  // Returns true when the request runs. From requests move the object to their start values
  // here and now, before any delay.
  bool start(Object& target, TweenRequest request);

  // Ends tweens where they are, without completion calls. stop_all ends one-call tweens too.
  void stop(Object& target, TweenOperation operation);
  void stop_all(Object& target);

  // Counts a tween still in its delay as running.
  bool is_running(const Object& target, TweenOperation operation) const;
  // The request behind the running tween of that operation, or null.
  const TweenRequest* running(const Object& target, TweenOperation operation) const;
  // Every running tween of both services.
  std::size_t count() const { return runner_.count(); }

  OneCall& one_call() { return *one_call_; }
  TweenRunner& runner() { return runner_; }

  void late_update() override;
  void object_destroyed(Object& object) override;

 private:
  Game& game_;
  TweenRunner runner_;
  std::unique_ptr<OneCall> one_call_;
  double last_game_time_ = 0;
};

}  // namespace engine
