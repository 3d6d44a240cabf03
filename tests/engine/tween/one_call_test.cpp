// The one-call tween service: uniform scale with its default easing, handles (ease, loops,
// completion), kill-on-new per property, position shakes, and fade and anchored y.
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/tween/Easing.h"
#include "tests/engine/tween/TweenFixture.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Near.h"

namespace test {
namespace {

using engine::Ease;
using engine::LoopType;
using engine::Object;
using engine::OneCall;
using engine::ShakeParams;
using engine::TweenHandle;
using engine::TweenOperation;
using engine::Vec3;

// Adds one() to the shared fixture, which fetches the service from the tween subsystem on each
// call. Tests make an object, start a tween through one(), advance the game with run() in seconds
// and read the object back. Values part way through a pass are compared within kNear, while
// arrival on a target is mostly compared exactly.
class OneCallTween : public TweenTest {
 protected:
  OneCall& one() { return tweens->one_call(); }
};

TEST_F(OneCallTween, ScaleToRunsEaseOutQuadByDefault) {
  Object& o = make("Popup");
  one().scale_to(o, 3, 1);
  run(0.5);
  // Ease-out quadratic is three quarters of the way at half time; linear would be half.
  EXPECT_NEAR(o.local_scale().x, 1 + 2 * 0.75f, kNear);
  // The scale is uniform, so z must follow the same curve as x: 1 + 2 * 0.75 = 2.5.
  EXPECT_NEAR(o.local_scale().z, 2.5f, kNear);
  run(0.5);
  EXPECT_EQ(o.local_scale(), (Vec3{3, 3, 3}));
  EXPECT_EQ(tweens->count(), 0u);
}

TEST_F(OneCallTween, ScaleToWaitsForItsDelay) {
  Object& o = make("Box");
  o.set_local_scale({0, 0, 0});
  // Takes 0.2 s after a delay of 0.3 s, so the three runs below stop at the end of the delay, half
  // way through the pass and at its end.
  one().scale_to(o, 1, 0.2f, 0.3f);
  run(0.3);
  EXPECT_EQ(o.local_scale(), (Vec3{0, 0, 0}));
  run(0.1);
  EXPECT_NEAR(o.local_scale().y, 0.75f, kNear);
  run(0.1);
  EXPECT_EQ(o.local_scale(), (Vec3{1, 1, 1}));
}

TEST_F(OneCallTween, TheDefaultEaseIsASettingAndHandlesOverrideIt) {
  Object& a = make("A");
  Object& b = make("B");
  one().set_default_ease(Ease::Linear);
  one().scale_to(a, 3, 1);
  // The setting made above applies to both calls, and the handle then changes the ease of this one
  // tween alone. At half time linear gives 2 and InQuad gives 1 + 2 * 0.25 = 1.5.
  one().scale_to(b, 3, 1).set_ease(Ease::InQuad);
  run(0.5);
  EXPECT_NEAR(a.local_scale().x, 2, kNear);
  EXPECT_NEAR(b.local_scale().x, 1 + 2 * 0.25f, kNear);
}

TEST_F(OneCallTween, ANewCallReplacesTheRunningOneOfThatPropertyOnly) {
  Object& o = make("Exit");
  o.set_local_scale({0, 0, 0});
  one().scale_to(o, 1, 1).set_ease(Ease::Linear);
  // A move on the same object, started through the other interface. It lasts the default second,
  // so at 1 s it has ended by arriving at 5; had the second scale call stopped it, x would have
  // stayed short of that.
  tweens->start(o, {.x = 5});
  run(0.5);
  // set_ease passes the handle on, so the result of the chain still refers to the new tween.
  const TweenHandle closing = one().scale_to(o, 0, 1).set_ease(Ease::Linear);
  run(0.5);
  // From 0.5, where the first stopped, half way down to 0.
  EXPECT_NEAR(o.local_scale().x, 0.5f + (0 - 0.5f) * 0.5f, kNear);
  EXPECT_TRUE(closing.is_running());
  EXPECT_FALSE(tweens->is_running(o, TweenOperation::Move)) << "the move was not touched";
  EXPECT_EQ(o.position().x, 5);
}

TEST_F(OneCallTween, RequestTweensDoNotReplaceOneCallTweens) {
  Object& o = make("Both");
  const TweenHandle h = one().scale_to(o, 2, 1);
  // Both tweens act on the scale of one object and both stay alive, because kill-on-new works
  // among one-call tweens only. Which of them decides the scale meanwhile is left open here.
  tweens->start(o, {.operation = TweenOperation::Scale, .x = 3});
  EXPECT_TRUE(h.is_running());
  EXPECT_TRUE(tweens->is_running(o, TweenOperation::Scale));
}

TEST_F(OneCallTween, YoyoLoopsComeBackAndCompleteOnce) {
  Object& o = make("Pulse");
  int completed = 0;
  // Two ping-pong passes of 1 s each: out to 3, then back to 1. The counter is captured by
  // reference, so it has to outlive the tween.
  one().scale_to(o, 3, 1).set_ease(Ease::Linear).set_loops(2, LoopType::PingPong).on_complete([&] {
    ++completed;
  });
  // Half way through the second pass, on the way from 3 back to 1.
  run(1.5);
  EXPECT_NEAR(o.local_scale().x, 2, kNear);
  run(0.5);
  EXPECT_EQ(o.local_scale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(completed, 1);
  // Runs on past the end to show that completion is not repeated.
  run(1);
  EXPECT_EQ(completed, 1);
}

TEST_F(OneCallTween, KillStopsWhereItIsAndStaleHandlesAreHarmless) {
  Object& o = make("K");
  int completed = 0;
  TweenHandle h = one().scale_to(o, 3, 1).set_ease(Ease::Linear).on_complete([&] { ++completed; });
  run(0.5);
  // Killed at half time, when the scale is 1 + 2 * 0.5 = 2. It neither jumps to the target nor
  // calls on_complete.
  h.kill();
  run(1);
  EXPECT_NEAR(o.local_scale().x, 2, kNear);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(h.is_running());
  h.set_ease(Ease::OutBounce).set_loops(-1).kill();  // nothing to act on
  // A default-constructed handle never had a tween, unlike h, whose tween has ended. Both accept
  // the same chained calls.
  TweenHandle empty;
  empty.set_loops(3).kill();
  EXPECT_FALSE(empty.is_running());
}

// The body shake of the wheel effect scene.
const ShakeParams kBodyShake{.duration = 0.3f, .strength = 1.5f, .vibrato = 7, .randomness = 30};

TEST_F(OneCallTween, AShakeMovesAboutItsRestAndReturnsThere) {
  Object& o = make("Body", {1, 2, 3});
  one().shake_position(o, kBodyShake).set_ease(Ease::Linear);
  float furthest = 0;
  // Seventeen steps of 1/60 s stop one short of the 0.3 s duration; the last step is taken
  // separately because it must land on the rest position exactly.
  for (int frame = 0; frame < 17; ++frame) {
    game.step();
    const float d = (o.position() - Vec3{1, 2, 3}).length();
    EXPECT_LE(d, kBodyShake.strength + kNear);
    // The shake works in the xy plane, so z is compared exactly on every frame.
    EXPECT_EQ(o.position().z, 3);
    furthest = std::fmax(furthest, d);
  }
  // Guards against a shake that passes the upper bound by hardly moving. 0.3 s at vibrato 7 gives
  // two shakes, the first reaching the full 1.5 at half time.
  EXPECT_GT(furthest, 0.5f);
  game.step();  // 0.3 s
  EXPECT_EQ(o.position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(tweens->count(), 0u);
}

TEST_F(OneCallTween, AYoyoShakePlaysEveryOtherPassBackwardsForever) {
  Object& o = make("Body");
  // The -1 asks for endless passes and the true for playing every second one backwards.
  one()
      .shake_position(o, {.duration = 0.5f, .strength = 1, .vibrato = 6}, -1, true)
      .set_ease(Ease::Linear);
  run(0.2);
  const Vec3 forward = o.position();
  // The second pass runs from 0.5 s to 1 s. At 0.8 s it has 0.2 s of the path left to unwind, the
  // same point the first pass had reached at 0.2 s.
  run(0.6);  // 0.8 s: 0.2 s before the end of the backward pass
  EXPECT_TRUE(test::near(o.position().xy(), forward.xy(), kNear));
  run(0.2);  // every pass ends at rest
  EXPECT_NEAR(o.position().length(), 0, kNear);
  // Lands on a pass boundary again, at 21 s after 42 passes, so drift over many loops would show
  // as an offset from rest.
  run(20);
  EXPECT_NEAR(o.position().length(), 0, kNear);
  EXPECT_EQ(tweens->count(), 1u);
}

TEST_F(OneCallTween, ShakesAreReproducibleUnderTheGameSeed) {
  // Each call builds a whole game of its own, so the seed is the only difference between runs. The
  // position is returned by value, as the object dies with the game.
  auto shaken_at = [](uint64_t seed) {
    engine::Game g(engine::GameOptions{.seed = seed});
    g.log().set_stderr(false);
    engine::install_tween(g);
    Object& o = g.world().create("Body");
    g.subsystem<engine::Tweens>()->one_call().shake_position(o, kBodyShake);
    // Well inside the 0.3 s shake. Once it was over, both seeds would be back at rest and could
    // not be told apart.
    g.advance(0.1);
    return o.position();
  };
  EXPECT_EQ(shaken_at(5), shaken_at(5));
  EXPECT_NE(shaken_at(5), shaken_at(6));
}

TEST_F(OneCallTween, TweenFloatDrivesAnyPropertyAndReplacesOnItsChannel) {
  Object& o = make("Gauge");
  float value = 0;
  auto get = [&](Object&) { return value; };
  auto set = [&](Object&, float v) { value = v; };
  // The start comes from the getter, 10 is the target, 1 the duration and 42 the channel. Both
  // lambdas use value by reference.
  one().tween_float(o, get, set, 10, 1, 42).set_ease(Ease::Linear);
  run(0.5);
  EXPECT_NEAR(value, 5, kNear);
  // The same channel on the same object, so this replaces the running tween and goes down from 5;
  // a second live tween would make the count 2.
  one().tween_float(o, get, set, 0, 1, 42).set_ease(Ease::Linear);
  EXPECT_EQ(tweens->count(), 1u);
  run(1);
  EXPECT_EQ(value, 0);
}

TEST_F(OneCallTween, AThrowingTweenIsLoggedAndEndedWhileOthersGoOn) {
  Object& bad = make("Bad");
  Object& good = make("Good");
  // The default ease passes 0.5 after about 0.3 s, so the setter throws with most of the second
  // still to run. A tween kept alive after that would throw and log again on later frames, which
  // the single log line rules out.
  one().tween_float(
      bad, [](Object&) { return 0.0f; },
      [](Object&, float v) {
        if (v > 0.5f) throw std::runtime_error("setter failed");
      },
      1, 1);
  one().scale_to(good, 2, 1);
  run(1);
  // ASSERT rather than EXPECT, since the next lines index into the log.
  ASSERT_EQ(game.log().lines().size(), 1u);
  EXPECT_NE(game.log().lines()[0].find("tween on /Bad"), std::string::npos);
  EXPECT_NE(game.log().lines()[0].find("setter failed"), std::string::npos);
  EXPECT_EQ(good.local_scale().x, 2);
  EXPECT_EQ(tweens->count(), 0u);
}

TEST_F(OneCallTween, FadeAndAnchorWithoutTheirComponentsWarnAndDoNothing) {
  Object& o = make("Plain");
  // Without an Image or SpriteRenderer there is no alpha to drive. The caller still gets a handle,
  // one that is not running, and one line is logged per call.
  EXPECT_FALSE(one().fade(o, 1, 0.4f).is_running());
  EXPECT_FALSE(one().anchor_pos_y(o, 0, 0.15f).is_running());
  EXPECT_EQ(game.log().lines().size(), 2u);
  EXPECT_EQ(tweens->count(), 0u);
}

TEST_F(OneCallTween, FadeTweensAnImagesAlphaOnly) {
  game.types().add<engine::Image>("Image");
  Object& o = make("Bar");
  auto& image = o.add_component<engine::Image>();
  // Three different colour channels and an alpha of 0, so a fade that touched the colour could be
  // noticed.
  image.set_color({0.2f, 0.4f, 0.6f, 0});
  one().fade(o, 1, 0.4f).set_ease(Ease::Linear);
  run(0.2);
  EXPECT_NEAR(image.color().a, 0.5f, kNear);
  EXPECT_EQ(image.color().r, 0.2f);
  run(0.2);
  EXPECT_EQ(image.color().a, 1);
}

TEST_F(OneCallTween, AnchorPosYMovesOnlyTheAnchoredY) {
  game.types().add<engine::RectTransform>("RectTransform");
  Object& o = make("Text");
  auto& rect = o.add_component<engine::RectTransform>();
  rect.set_anchored_position({30, 200});
  // Only the end is checked, so the default ease is left alone. The x of 30 must come through
  // unchanged.
  one().anchor_pos_y(o, 0, 0.15f);
  run(0.15);
  EXPECT_EQ(rect.anchored_position(), (engine::Vec2{30, 0}));
}

TEST_F(OneCallTween, FadeTweensASpriteRenderersAlpha) {
  game.types().add<engine::SpriteRenderer>("SpriteRenderer");
  Object& o = make("Sprite");
  auto& sprite = o.add_component<engine::SpriteRenderer>();
  sprite.set_color({1, 1, 1, 1});
  // The same call as for an image: the component to fade is found on the object, not named by the
  // caller.
  one().fade(o, 0, 1).set_ease(Ease::Linear);
  run(0.5);
  EXPECT_NEAR(sprite.color().a, 0.5f, kNear);
}

}  // namespace
}  // namespace test
