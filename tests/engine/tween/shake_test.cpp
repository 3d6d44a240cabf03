// Position shake: reproducibility under a seed, the number and size of the shakes, the zig-zag
// direction rule, and sampling of the path between waypoints.
#include "engine/tween/Shake.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/support/Near.h"

namespace engine {
namespace {

// The body shake of the wheel effect scene.
const ShakeParams kWheelShake{.duration = 0.3f, .strength = 1.5f, .vibrato = 7, .randomness = 30};

// Signed degrees from the opposite of b round to a, in [-180, 180].
float turn_from_opposite(Vec2 a, Vec2 b) {
  const Vec2 opposite = b * -1.0f;
  // The cross product gives the side and the dot product tells ahead from behind, so atan2 covers
  // the full circle. Both scale with the two lengths, so nothing needs normalising. With b = (1,
  // 0) the opposite is (-1, 0): a = (-1, 0) gives 0 degrees and a = (0, 1) gives atan2(-1, 0) =
  // -90.
  return std::atan2(opposite.x * a.y - opposite.y * a.x, opposite.x * a.x + opposite.y * a.y) *
         kRadToDeg;
}
// Drops the side, for checks that care only how far a shake strays.
float degrees_from_opposite(Vec2 a, Vec2 b) {
  return std::fabs(turn_from_opposite(a, b));
}

TEST(Shake, SameSeedGivesSameOffsets) {
  // Two generators in the same state are needed because the first call draws from a and moves it
  // on; using a twice would not repeat the sequence.
  std::mt19937 a(42), b(42), c(43);
  const auto first = shake_offsets(kWheelShake, a);
  EXPECT_EQ(first, shake_offsets(kWheelShake, b));
  EXPECT_NE(first, shake_offsets(kWheelShake, c));
}

TEST(Shake, CountIsDurationTimesVibratoRoundedAtLeastOne) {
  struct Case {
    float duration;
    int vibrato;
    int shakes;
  };
  // The product duration * vibrato is rounded, then held between 1 and kMaxShakes. Zero, negative
  // and NaN input falls to the single shake, and 1e9 * 1000 is cut to the maximum.
  const Case cases[] = {
      {0.3f, 7, 2},    // 2.1
      {1, 10, 10},     //
      {0.25f, 10, 3},  // 2.5 rounds up
      {0.12f, 10, 1},  // 1.2
      {0.04f, 10, 1},  // 0.4 would round to none
      {0, 10, 1},
      {1, 0, 1},
      {-1, 10, 1},
      {1, -5, 1},
      {std::numeric_limits<float>::quiet_NaN(), 10, 1},
      {1e9f, 1000, kMaxShakes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "duration " << c.duration << " vibrato " << c.vibrato);
    std::mt19937 rng(1);
    const auto offsets = shake_offsets({.duration = c.duration, .vibrato = c.vibrato}, rng);
    // The list holds one entry more than there are shakes, the closing return to rest. Even the
    // one-shake cases therefore have two offsets.
    ASSERT_EQ(offsets.size(), static_cast<size_t>(c.shakes) + 1);
    EXPECT_EQ(offsets.back(), (Vec2{0, 0}));
  }
}

TEST(Shake, FadeOutShrinksEachShakeLinearly) {
  std::mt19937 rng(7);
  const ShakeParams p{.duration = 1, .strength = 1.5f, .vibrato = 6, .randomness = 30};
  const auto offsets = shake_offsets(p, rng);
  ASSERT_EQ(offsets.size(), 7u);
  // Leaves out the closing zero. Shake i has strength 1.5 * (6 - i) / 6: 1.5 for the first, 0.75
  // for the fourth and 0.25 for the last.
  for (size_t i = 0; i + 1 < offsets.size(); ++i) {
    EXPECT_NEAR(offsets[i].length(), 1.5f * static_cast<float>(6 - i) / 6, 1e-5) << i;
  }
  EXPECT_EQ(offsets.back(), (Vec2{0, 0}));
}

TEST(Shake, WithoutFadeEveryShakeHasFullStrength) {
  std::mt19937 rng(7);
  const ShakeParams p{.duration = 1, .strength = 2, .vibrato = 6, .fade_out = false};
  const auto offsets = shake_offsets(p, rng);
  ASSERT_EQ(offsets.size(), 7u);
  for (size_t i = 0; i + 1 < offsets.size(); ++i) EXPECT_NEAR(offsets[i].length(), 2, 1e-5) << i;
}

TEST(Shake, MagnitudesNeverExceedStrength) {
  for (unsigned seed = 0; seed < 50; ++seed) {
    std::mt19937 rng(seed);
    for (const Vec2& o : shake_offsets(kWheelShake, rng)) {
      // The factor allows for float rounding when a length is taken from its two components.
      EXPECT_LE(o.length(), kWheelShake.strength * (1 + 1e-6f)) << "seed " << seed;
    }
  }
}

TEST(Shake, EachShakeTurnsAboutFromThePreviousWithinRandomness) {
  for (float randomness : {0.0f, 30.0f, 90.0f}) {
    SCOPED_TRACE(testing::Message() << "randomness " << randomness);
    std::mt19937 rng(11);
    const ShakeParams p{.duration = 2, .vibrato = 20, .randomness = randomness, .fade_out = false};
    // 2 s at vibrato 20 makes 40 shakes and the closing zero, hence 41 offsets.
    const auto offsets = shake_offsets(p, rng);
    ASSERT_EQ(offsets.size(), 41u);
    float most_left = 0, most_right = 0;
    // The first shake has no predecessor to turn from and the closing zero has no direction, so
    // both ends are left out.
    for (size_t i = 1; i + 1 < offsets.size(); ++i) {
      const float turn = turn_from_opposite(offsets[i], offsets[i - 1]);
      EXPECT_LE(std::fabs(turn), randomness + 0.05f) << i;
      // Positive turns are counter-clockwise. The widest stray on each side is kept separately for
      // the check after the loop.
      most_left = std::fmax(most_left, turn);
      most_right = std::fmin(most_right, turn);
    }
    // Forty draws stray both ways and over most of the allowance; a one-sided stray would make
    // the shake creep round in a circle.
    if (randomness > 0) {
      EXPECT_GT(most_left, randomness / 2);
      EXPECT_LT(most_right, -randomness / 2);
    }
  }
}

TEST(Shake, RandomnessOutsideItsRangeIsClamped) {
  std::mt19937 rng(3);
  const ShakeParams negative{.duration = 1, .vibrato = 8, .randomness = -45, .fade_out = false};
  const auto offsets = shake_offsets(negative, rng);
  for (size_t i = 1; i + 1 < offsets.size(); ++i) {
    // A negative randomness acts as 0, so each shake points straight back from the one before, up
    // to float error.
    EXPECT_LE(degrees_from_opposite(offsets[i], offsets[i - 1]), 0.05f) << i;
  }
  std::mt19937 rng2(3);
  const ShakeParams wide{.duration = 1, .vibrato = 8, .randomness = 1000};
  // One test covers both components, since an infinity or NaN in either makes the sum non-finite.
  for (const Vec2& o : shake_offsets(wide, rng2)) EXPECT_TRUE(std::isfinite(o.x + o.y));
}

TEST(Shake, SampleStartsAtRestAndVisitsWaypointsAtEqualSteps) {
  // Three waypoints split the progress into steps of 1/3, with rest as the unlisted starting
  // point. Progress 0.5 is 1.5 steps: half way from (1, 0) to (-0.5, 0.5), which is (0.25, 0.25).
  const std::vector<Vec2> offsets{{1, 0}, {-0.5f, 0.5f}, {0, 0}};
  EXPECT_EQ(shake_sample(offsets, 0), (Vec2{0, 0}));
  const Vec2 first = shake_sample(offsets, 1.0f / 3);
  EXPECT_TRUE(test::near(first, {1, 0}, 1e-5));
  const Vec2 half_way_back = shake_sample(offsets, 0.5f);  // middle of the second step
  EXPECT_TRUE(test::near(half_way_back, {0.25f, 0.25f}, 1e-5));
  const Vec2 early = shake_sample(offsets, 1.0f / 6);  // middle of the first step, out of rest
  EXPECT_TRUE(test::near(early, {0.5f, 0}, 1e-5));
  EXPECT_EQ(shake_sample(offsets, 1), (Vec2{0, 0}));
}

TEST(Shake, SampleClampsProgressAndToleratesAnEmptyPath) {
  // The first waypoint is away from zero, so running on along a segment beyond either end would
  // give a visible offset.
  const std::vector<Vec2> offsets{{1, 2}, {0, 0}};
  EXPECT_EQ(shake_sample(offsets, -1), (Vec2{0, 0}));
  EXPECT_EQ(shake_sample(offsets, 2), (Vec2{0, 0}));
  EXPECT_EQ(shake_sample(offsets, std::numeric_limits<float>::quiet_NaN()), (Vec2{0, 0}));
  // An empty path has no waypoint to read, and the answer is rest.
  EXPECT_EQ(shake_sample({}, 0.5f), (Vec2{0, 0}));
}

// Follows from the waypoint bound: a straight line between two points of a disc stays in the disc,
// and rest is its centre. A sampler that overshot between waypoints would break it.
TEST(Shake, SampledPathStaysWithinStrength) {
  std::mt19937 rng(5);
  const auto offsets = shake_offsets(kWheelShake, rng);
  for (int i = 0; i <= 100; ++i) {
    EXPECT_LE(shake_sample(offsets, i / 100.0f).length(), kWheelShake.strength * (1 + 1e-6f)) << i;
  }
}

}  // namespace
}  // namespace engine
