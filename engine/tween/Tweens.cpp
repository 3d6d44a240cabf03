// Request tweens: each request becomes one runner tween on the channel of its operation, with an
// action that keeps the request so the next one can be compared with it.
#include "engine/tween/Tweens.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/Game.h"
#include "engine/tween/OneCall.h"

namespace engine {
namespace {

// Request operations use channels 0 .. kTweenOperationCount - 1; OneCall keeps its own above.
TweenChannel channel_of(TweenOperation op) {
  return static_cast<TweenChannel>(op);
}

bool valid_operation(TweenOperation op) {
  const int code = static_cast<int>(op);
  return code >= 0 && code < kTweenOperationCount;
}

using Axes = std::array<std::optional<float>, 3>;

float& axis(Vec3& v, int i) {
  return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

Vec3 read_value(const Object& o, TweenOperation op, TweenSpace space) {
  const bool world = space != TweenSpace::Local;
  switch (op) {
    case TweenOperation::Move:
      return world ? o.position() : o.local_position();
    case TweenOperation::RotateTo:
    case TweenOperation::RotateBy:
      return world ? o.rotation() : o.local_rotation();
    case TweenOperation::Scale:
      break;
  }
  return o.local_scale();
}

void write_value(Object& o, TweenOperation op, TweenSpace space, Vec3 v) {
  const bool world = space != TweenSpace::Local;
  switch (op) {
    case TweenOperation::Move:
      world ? o.set_position(v) : o.set_local_position(v);
      return;
    case TweenOperation::RotateTo:
    case TweenOperation::RotateBy:
      world ? o.set_rotation(v) : o.set_local_rotation(v);
      return;
    case TweenOperation::Scale:
      break;
  }
  o.set_local_scale(v);
}

// The signed turn from `from` to `to` that is at most half a circle.
float shortest_turn(float from, float to) {
  const float d = std::fmod(to - from, 360.0f);
  if (d > 180) return d - 360;
  if (d < -180) return d + 360;
  return d;
}

// Moves the named axes from where they are at begin() to `to_`, leaving the others to whatever
// else moves them (physics, a drag), since they are read afresh on every step.
class RequestAction final : public TweenAction {
 public:
  RequestAction(TweenRequest request, Axes to) : request_(std::move(request)), to_(to) {}

  const TweenRequest& request() const { return request_; }

  void begin(Object& o) override {
    Vec3 now = read_value(o, request_.operation, request_.space);
    for (int i = 0; i < 3; ++i) {
      if (!to_[i]) continue;
      const float from = axis(now, i);
      switch (request_.operation) {
        case TweenOperation::RotateBy:
          start_[i] = from;
          end_[i] = from + *to_[i] * 360.0f;
          break;
        case TweenOperation::RotateTo:
          // Start from the equivalent angle nearest the target, so the end lands exactly on
          // the requested angle rather than on it plus a whole turn.
          end_[i] = *to_[i];
          start_[i] = end_[i] - shortest_turn(from, end_[i]);
          break;
        default:
          start_[i] = from;
          end_[i] = *to_[i];
      }
    }
  }

  void apply(Object& o, float f) override {
    Vec3 v = read_value(o, request_.operation, request_.space);
    for (int i = 0; i < 3; ++i)
      if (to_[i]) axis(v, i) = tween_lerp(start_[i], end_[i], f);
    write_value(o, request_.operation, request_.space, v);
  }

 private:
  TweenRequest request_;
  Axes to_;  // target values; turns for RotateBy
  std::array<float, 3> start_{};
  std::array<float, 3> end_{};
};

// From: jump to the request's values now and aim back at where the object was. The returned
// targets make the rest of the tween an ordinary To tween.
Axes jump_for_from(Object& o, const TweenRequest& r, const Axes& given) {
  Vec3 now = read_value(o, r.operation, r.space);
  Vec3 jump = now;
  Axes back;
  for (int i = 0; i < 3; ++i) {
    if (!given[i]) continue;
    if (r.operation == TweenOperation::RotateBy) {
      axis(jump, i) = axis(now, i) + *given[i] * 360.0f;
      back[i] = -*given[i];
    } else {
      axis(jump, i) = *given[i];
      back[i] = axis(now, i);
    }
  }
  write_value(o, r.operation, r.space, jump);
  return back;
}

TweenDefinition description_for(const TweenRequest& r) {
  TweenDefinition description;
  description.duration = r.time;
  description.delay = r.delay;
  description.ease = r.ease;
  description.channel = channel_of(r.operation);
  if (r.loop == LoopType::Loop || r.loop == LoopType::PingPong) {
    description.loop = r.loop;
    description.plays = -1;
  }
  return description;
}

}  // namespace

Tweens::Tweens(Game& game)
    : game_(game),
      runner_(game.handles()),
      one_call_(std::make_unique<OneCall>(game, runner_)),
      last_game_time_(game.clock().game_time()) {
  runner_.set_error_handler([this](const Object* target, std::exception_ptr e) {
    game_.report(target ? "tween on " + target->path() : std::string("tween"), e);
  });
}

Tweens::~Tweens() = default;

const TweenRequest* Tweens::running(const Object& target, TweenOperation operation) const {
  if (!valid_operation(operation)) return nullptr;
  const TweenDefinition* description = runner_.find(target, channel_of(operation));
  if (!description) return nullptr;
  const auto* action = dynamic_cast<const RequestAction*>(description->action.get());
  return action ? &action->request() : nullptr;
}

bool Tweens::is_running(const Object& target, TweenOperation operation) const {
  return valid_operation(operation) && runner_.find(target, channel_of(operation)) != nullptr;
}

bool Tweens::start(Object& target, TweenRequest request) {
  if (!valid_operation(request.operation)) {
    game_.log().warning("tween on " + target.path() + ": unknown operation " +
                        std::to_string(static_cast<int>(request.operation)));
    return false;
  }
  if (const TweenRequest* now = running(target, request.operation); now && *now == request)
    return false;
  // The replaced tween stops before a From request moves the object, so it cannot overwrite
  // the jump.
  runner_.stop_channel(target, channel_of(request.operation));

  const Axes given{request.x, request.y, request.z};
  const Axes to =
      request.direction == TweenDirection::From ? jump_for_from(target, request, given) : given;

  TweenDefinition description = description_for(request);
  if (request.completion && description.plays > 0) {
    description.on_complete = [&game = game_, self = target.handle(), done = *request.completion] {
      Object* receiver =
          done.target.empty() ? static_cast<Object*>(game.handles().get(self)) : done.target.get();
      if (receiver && !receiver->is_destroying()) receiver->send_message(done.operation, done.arg);
    };
  }
  description.action = std::make_unique<RequestAction>(std::move(request), to);
  runner_.start(target, std::move(description), game_.clock().frame());
  return true;
}

void Tweens::stop(Object& target, TweenOperation operation) {
  if (valid_operation(operation)) runner_.stop_channel(target, channel_of(operation));
}

void Tweens::stop_all(Object& target) {
  runner_.stop_all(target);
}

void Tweens::late_update() {
  const double now = game_.clock().game_time();
  const double dt = now - last_game_time_;
  last_game_time_ = now;
  runner_.advance(dt, game_.clock().frame());
}

void Tweens::object_destroyed(Object& object) {
  runner_.object_destroyed(object);
}

}  // namespace engine
