// The tweens that play when a component starts: the three simple ones (local space, linear)
// and the two configurable helpers (world space; direction, delay, curve and loop from the
// fields). Each case samples one channel of the object at times after the start.
#include <utility>

#include "shell/tweens/MoveAble_Object.h"
#include "shell/tweens/MoveTweenHelper.h"
#include "shell/tweens/RotateAble_Object.h"
#include "shell/tweens/RotateTweenHelper.h"
#include "shell/tweens/ScaleAble_Object.h"
#include "tests/shell/tweens/TweensFixture.h"
#include "tests/support/Near.h"

namespace tweentest {
namespace {

using engine::Object;
using engine::Vec3;

// Plays one tween per table row and compares the object with hand-computed values at chosen
// moments. A row holds a setup function that adds and configures the component, the channel to
// read, and the samples. The test builds a parent and child, runs the setup, steps one frame so
// the component starts, then advances from sample to sample. Setup has to come before that step,
// because the fields must hold their values when the component starts.
enum class Channel { LocalPosition, Position, LocalRotation, LocalScale };

struct StartCase {
  const char* name;
  std::function<void(Object&)>
      setup;  // the object starts at local (0, 0) under a parent at (10, 0)
  Channel channel;
  // Times must not decrease, since the test runs only the difference between one sample and the
  // next.
  std::vector<std::pair<double, Vec3>> samples;  // seconds after the start, expected value
};
void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.name;
}

Vec3 read(const Object& o, Channel c) {
  // There is no default case, so a compiler can warn about a channel added later; LocalScale
  // leaves the switch for the final return, which gives every path a value.
  switch (c) {
    case Channel::LocalPosition:
      return o.local_position();
    case Channel::Position:
      return o.position();
    case Channel::LocalRotation:
      return o.local_rotation();
    case Channel::LocalScale:
      break;
  }
  return o.local_scale();
}

class StartTweens : public TweensGame, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartTweens, ReachTheirTargetOnTime) {
  const StartCase& c = GetParam();
  // The offset parent keeps the two spaces apart: the child starts at local (0, 0) but world (10,
  // 0), so a tween in the wrong space misses its samples.
  Object& parent = make("Parent", {10, 0, 0});
  Object& thing = make("Thing", {}, &parent);
  c.setup(thing);
  game.step();  // the components start in this frame; their tweens run from the next one

  double elapsed = 0;
  for (const auto& [at, want] : c.samples) {
    // A first sample at 0 runs for no time and so reads the state left by the start frame, which
    // is how the From cases check their jump.
    run(at - elapsed);
    elapsed = at;
    EXPECT_TRUE(test::near(read(thing, c.channel), want)) << "at " + std::to_string(at) + " s";
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

template <class T>
std::function<void(Object&)> with(std::function<void(T&)> set) {
  // The component is added first and its fields are set right after, all before the game steps.
  // The setter is captured by value because the returned function outlives this call.
  return [set](Object& o) { set(o.add_component<T>()); };
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartTweens,
    ::testing::Values(StartCase{"MoveAbleObjectMovesInItsParentsSpace",
                                with<MoveAble_Object>([](MoveAble_Object& m) {
                                  // Half way through the second the object is at (1, 2), half of
                                  // each distance; the sample at 2 s checks that it stays at the
                                  // target after the tween ends.
                                  m.time = 1;
                                  m.XMove = 2;
                                  m.YMove = 4;
                                }),
                                Channel::LocalPosition,
                                {{0, {0, 0, 0}}, {0.5, {1, 2, 0}}, {1, {2, 4, 0}}, {2, {2, 4, 0}}}},
                      StartCase{"RotateAbleObjectTurnsAboutZ",
                                with<RotateAble_Object>([](RotateAble_Object& r) {
                                  r.time = 2;
                                  r.RotateZ = 90;
                                }),
                                Channel::LocalRotation,
                                {{1, {0, 0, 45}}, {2, {0, 0, 90}}}},
                      StartCase{"ScaleAbleObjectKeepsZ",
                                with<ScaleAble_Object>([](ScaleAble_Object& s) {
                                  // Scale starts at 1, not 0, so half way x is 1 + (3 - 1) / 2 = 2
                                  // and y is 1 + (5 - 1) / 2 = 3.
                                  s.time = 1;
                                  s.XScale = 3;
                                  s.yScale = 5;
                                }),
                                Channel::LocalScale,
                                {{0.5, {2, 3, 1}}, {1, {3, 5, 1}}}},
                      StartCase{"MoveTweenHelperMovesInWorldSpaceIgnoringZ",
                                with<MoveTweenHelper>([](MoveTweenHelper& m) {
                                  // In world space the move runs from (10, 0) to (2, 4), so its
                                  // middle is (6, 2). The z of 9 must leave the object at z 0. The
                                  // time field is left at its default, which the samples expect to
                                  // be one second.
                                  m.EndPoint = {2, 4, 9};
                                }),
                                Channel::Position,
                                {{0.5, {6, 2, 0}}, {1, {2, 4, 0}}}},
                      StartCase{"MoveTweenHelperWaitsForItsDelay",
                                with<MoveTweenHelper>([](MoveTweenHelper& m) {
                                  // The object holds still for the first 0.5 s, so the one-second
                                  // move is half done at 1 s and complete at 1.5 s.
                                  m.EndPoint = {20, 0, 0};
                                  m.time = 1;
                                  m.delay = 0.5f;
                                }),
                                Channel::Position,
                                {{0.5, {10, 0, 0}}, {1, {15, 0, 0}}, {1.5, {20, 0, 0}}}},
                      StartCase{"MoveTweenHelperFromJumpsToEndPointAndComesBack",
                                with<MoveTweenHelper>([](MoveTweenHelper& m) {
                                  // Moved before the component starts, so (2, 3) is where the From
                                  // tween must return. It jumps to (-4, 1) at once, and after 1 of
                                  // its 2 s it is midway at (-1, 2).
                                  m.object().set_position({2, 3, 0});
                                  m.toTransform = MoveTweenHelper::Direction::MoveFrom;
                                  m.EndPoint = {-4, 1, 7};
                                  m.time = 2;
                                }),
                                Channel::Position,
                                {{0, {-4, 1, 0}}, {1, {-1, 2, 0}}, {2, {2, 3, 0}}, {3, {2, 3, 0}}}},
                      StartCase{"MoveTweenHelperUsesItsCurve",
                                with<MoveTweenHelper>([](MoveTweenHelper& m) {
                                  // InQuad squares the progress: at half time 0.5 * 0.5 = 0.25 of
                                  // the 4 units are covered, giving 11, where a linear move would
                                  // give 12.
                                  m.EndPoint = {14, 0, 0};
                                  m.EaseType = engine::Ease::InQuad;
                                }),
                                Channel::Position,
                                {{0.5, {11, 0, 0}}, {1, {14, 0, 0}}}},
                      StartCase{
                          "MoveTweenHelperPingPongsBackAndForth",
                          with<MoveTweenHelper>([](MoveTweenHelper& m) {
                            // Each leg takes one second: out to 12, back to 10 at 2 s, then out
                            // again, passing 11 at 2.5 s.
                            m.EndPoint = {12, 0, 0};
                            m.loopType = engine::LoopType::PingPong;
                          }),
                          Channel::Position,
                          {{1, {12, 0, 0}}, {1.5, {11, 0, 0}}, {2, {10, 0, 0}}, {2.5, {11, 0, 0}}}},
                      StartCase{"MoveTweenHelperWithPlayOnceStaysPut",
                                with<MoveTweenHelper>([](MoveTweenHelper& m) {
                                  // The target differs from the start in x and y, so any movement
                                  // at all would fail the samples.
                                  m.EndPoint = {2, 4, 0};
                                  m.playOnce = true;
                                }),
                                Channel::Position,
                                {{0.5, {10, 0, 0}}, {2, {10, 0, 0}}}},
                      StartCase{"RotateTweenHelperFromTurnsBackToTheSceneAngles",
                                with<RotateTweenHelper>([](RotateTweenHelper& r) {
                                  // The turn starts at 90 and ends at the angle the object had
                                  // before the component started, here 0.
                                  r.toTransform = RotateTweenHelper::Direction::RotateFrom;
                                  r.EndingRotation = {0, 0, 90};
                                  r.time = 1;
                                }),
                                Channel::LocalRotation,
                                {{0, {0, 0, 90}}, {0.5, {0, 0, 45}}, {1, {0, 0, 0}}}},
                      StartCase{"RotateTweenHelperLoopsFromTheStart",
                                with<RotateTweenHelper>([](RotateTweenHelper& r) {
                                  // The second pass starts from 0 again, so 1.5 s reads 30; a
                                  // tween that played once would still be at 60.
                                  r.EndingRotation = {0, 0, 60};
                                  r.loopType = engine::LoopType::Loop;
                                }),
                                Channel::LocalRotation,
                                {{0.5, {0, 0, 30}}, {1.5, {0, 0, 30}}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tweentest
