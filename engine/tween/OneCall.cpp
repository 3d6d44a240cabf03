// The one-call tweens as runner actions. Image, SpriteRenderer and RectTransform come from the
// render and UI modules, which link below this one only when they are built; without them fade
// and anchor_pos_y say so in a warning line instead of failing to link.
#include "engine/tween/OneCall.h"

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Game.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Each axis is blended from its own starting scale to the one target value, so a non-uniform scale
// becomes uniform only at the end: (1, 2, 4) going to 2 is (1.5, 2, 3) at f = 0.5.
class UniformScaleAction final : public TweenAction {
 public:
  explicit UniformScaleAction(float to) : to_(to) {}
  void begin(Object& o) override { from_ = o.local_scale(); }
  void apply(Object& o, float f) override {
    o.set_local_scale(
        {tween_lerp(from_.x, to_, f), tween_lerp(from_.y, to_, f), tween_lerp(from_.z, to_, f)});
  }

 private:
  float to_;
  Vec3 from_;
};

class FloatAction final : public TweenAction {
 public:
  FloatAction(OneCall::FloatGetter get, OneCall::FloatSetter set, float to)
      : get_(std::move(get)), set_(std::move(set)), to_(to) {}
  void begin(Object& o) override { from_ = get_(o); }
  void apply(Object& o, float f) override { set_(o, tween_lerp(from_, to_, f)); }

 private:
  OneCall::FloatGetter get_;
  OneCall::FloatSetter set_;
  float to_;
  float from_ = 0;
};

// x and y follow the precomputed path; z is left to whatever else moves it.
class ShakeAction final : public TweenAction {
 public:
  explicit ShakeAction(std::vector<Vec2> offsets) : offsets_(std::move(offsets)) {}
  // begin() runs once per tween, so all passes of a looping shake swing about this one position.
  void begin(Object& o) override { rest_ = o.local_position(); }
  void apply(Object& o, float f) override {
    // f has already been eased, so the curve sets the pace along the path. A 1 second shake at
    // vibrato 10 has 11 waypoints; halfway through with OutQuad f is 0.75, giving 8.25 steps, a
    // quarter of the way from the eighth waypoint to the ninth. Overshoot from curves such as Back
    // is clamped by shake_sample.
    const Vec2 d = shake_sample(offsets_, f);
    // The position is read again on each step to pick up the current z. x and y are set from rest_
    // rather than added to, so offsets do not pile up, and x or y written by other code during the
    // shake is overwritten.
    Vec3 p = o.local_position();
    p.x = rest_.x + d.x;
    p.y = rest_.y + d.y;
    o.set_local_position(p);
  }

 private:
  std::vector<Vec2> offsets_;
  Vec3 rest_;
};

// The alpha of whichever coloured component the object has, looked up on every step so that a
// component removed mid-tween is never touched through a stale pointer.
std::optional<float> read_alpha([[maybe_unused]] Object& o) {
  // Image wins when both components are present. write_alpha must test in the same order, or a
  // fade would read its start from one component and write to the other.
  if (auto* image = o.get_component<Image>()) return image->color().a;
  if (auto* sprite = o.get_component<SpriteRenderer>()) return sprite->color().a;
  return std::nullopt;
}

// Does nothing when neither component is left. The alpha is written as it comes, so an
// overshooting curve can pass values beyond the start and end.
void write_alpha([[maybe_unused]] Object& o, [[maybe_unused]] float alpha) {
  if (auto* image = o.get_component<Image>()) {
    Color c = image->color();
    c.a = alpha;
    image->set_color(c);
    return;
  }
  if (auto* sprite = o.get_component<SpriteRenderer>()) {
    Color c = sprite->color();
    c.a = alpha;
    sprite->set_color(c);
  }
}

RectTransform* rect_of(Object& o) {
  return o.get_component<RectTransform>();
}

}  // namespace

OneCall::OneCall(Game& game, TweenRunner& runner) : game_(game), runner_(runner) {}

// Replaces whatever ease the description carries, so a different curve has to be set on the
// returned handle. The frame number lets the runner withhold the current frame's time from the new
// tween.
TweenHandle OneCall::start(Object& target, TweenDefinition description) {
  description.ease = default_ease_;
  return runner_.start(target, std::move(description), game_.clock().frame());
}

TweenHandle OneCall::scale_to(Object& target, float value, float time, float delay) {
  TweenDefinition description;
  description.duration = time;
  description.delay = delay;
  description.channel = kScaleChannel;
  description.action = std::make_unique<UniformScaleAction>(value);
  return start(target, std::move(description));
}

TweenHandle OneCall::tween_float(Object& target, FloatGetter get, FloatSetter set, float to,
                                 float time, TweenChannel channel) {
  TweenDefinition description;
  description.duration = time;
  description.channel = channel;
  description.action = std::make_unique<FloatAction>(std::move(get), std::move(set), to);
  return start(target, std::move(description));
}

TweenHandle OneCall::fade(Object& target, float alpha, float time) {
  // Checked before tween_float so that a failed call leaves the alpha channel untouched. The
  // component can still vanish later, hence the 0 fallback in the getter.
  if (!read_alpha(target)) {
    game_.log().warning("fade on " + target.path() + ": the object has no Image or SpriteRenderer");
    return {};
  }
  return tween_float(
      target, [](Object& o) { return read_alpha(o).value_or(0.0f); }, write_alpha, alpha, time,
      kAlphaChannel);
}

TweenHandle OneCall::anchor_pos_y([[maybe_unused]] Object& target, [[maybe_unused]] float y,
                                  [[maybe_unused]] float time) {
  if (rect_of(target)) {
    return tween_float(
        target,
        [](Object& o) {
          RectTransform* r = rect_of(o);
          return r ? r->anchored_position().y : 0.0f;
        },
        [](Object& o, float v) {
          if (RectTransform* r = rect_of(o)) {
            Vec2 p = r->anchored_position();
            p.y = v;
            r->set_anchored_position(p);
          }
        },
        y, time, kAnchorYChannel);
  }
  game_.log().warning("anchor_pos_y on " + target.path() + ": the object has no RectTransform");
  return {};
}

TweenHandle OneCall::shake_position(Object& target, const ShakeParams& params, int loops,
                                    bool yoyo) {
  TweenDefinition description;
  description.duration = params.duration;
  description.channel = kShakeChannel;
  // The whole path is drawn here, at the call, so the order of shake_position calls decides which
  // random numbers each shake gets.
  description.action =
      std::make_unique<ShakeAction>(shake_offsets(params, game_.random().generator()));
  TweenHandle handle = start(target, std::move(description));
  // Set after start() but before the runner next advances, so the first pass already sees it. A
  // count of 0 plays once; a yoyo's backward pass ends at offset zero, also at rest.
  handle.set_loops(loops, yoyo ? LoopType::PingPong : LoopType::Loop);
  return handle;
}

}  // namespace engine
