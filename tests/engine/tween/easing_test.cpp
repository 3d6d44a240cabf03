// The easing table against Penner's closed formulas, code by code, plus the end-point, clamping
// and naming rules that tween requests read from scene data depend on.
#include "engine/tween/Easing.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Curve {
  int code;
  Ease ease;
  const char* name;
  // Values of the normalised curve (start 0, end 1) at t = 0.25, 0.5, 0.8 and 0.95, from the
  // closed (t, b, c, d) formulas in double precision. The four points land in different pieces
  // of the piecewise curves (both halves of the in-out ones, every arc of the bounce).
  std::array<double, 4> at;
};

constexpr std::array<float, 4> kSampleTimes{0.25f, 0.5f, 0.8f, 0.95f};

// clang-format off
const Curve kCurves[] = {
    {0, Ease::InQuad, "easeInQuad", {0.0625, 0.25, 0.64, 0.9025}},
    {1, Ease::OutQuad, "easeOutQuad", {0.4375, 0.75, 0.96, 0.9975}},
    {2, Ease::InOutQuad, "easeInOutQuad", {0.125, 0.5, 0.92, 0.995}},
    {3, Ease::InCubic, "easeInCubic", {0.015625, 0.125, 0.512, 0.857375}},
    {4, Ease::OutCubic, "easeOutCubic", {0.578125, 0.875, 0.992, 0.999875}},
    {5, Ease::InOutCubic, "easeInOutCubic", {0.0625, 0.5, 0.968, 0.9995}},
    {6, Ease::InQuart, "easeInQuart", {0.00390625, 0.0625, 0.4096, 0.8145062}},
    {7, Ease::OutQuart, "easeOutQuart", {0.6835938, 0.9375, 0.9984, 0.9999938}},
    {8, Ease::InOutQuart, "easeInOutQuart", {0.03125, 0.5, 0.9872, 0.99995}},
    {9, Ease::InQuint, "easeInQuint", {0.0009765625, 0.03125, 0.32768, 0.7737809}},
    {10, Ease::OutQuint, "easeOutQuint", {0.7626953, 0.96875, 0.99968, 0.9999997}},
    {11, Ease::InOutQuint, "easeInOutQuint", {0.015625, 0.5, 0.99488, 0.999995}},
    {12, Ease::InSine, "easeInSine", {0.07612047, 0.2928932, 0.690983, 0.9215409}},
    {13, Ease::OutSine, "easeOutSine", {0.3826834, 0.7071068, 0.9510565, 0.9969173}},
    {14, Ease::InOutSine, "easeInOutSine", {0.1464466, 0.5, 0.9045085, 0.9938442}},
    {15, Ease::InExpo, "easeInExpo", {0.005524272, 0.03125, 0.25, 0.7071068}},
    {16, Ease::OutExpo, "easeOutExpo", {0.8232233, 0.96875, 0.9960938, 0.9986189}},
    {17, Ease::InOutExpo, "easeInOutExpo", {0.015625, 0.5, 0.9921875, 0.9990234}},
    {18, Ease::InCirc, "easeInCirc", {0.03175416, 0.1339746, 0.4, 0.6877501}},
    {19, Ease::OutCirc, "easeOutCirc", {0.6614378, 0.8660254, 0.9797959, 0.9987492}},
    {20, Ease::InOutCirc, "easeInOutCirc", {0.0669873, 0.5, 0.9582576, 0.9974937}},
    {21, Ease::Linear, "linear", {0.25, 0.5, 0.8, 0.95}},
    {22, Ease::Spring, "spring", {0.6633367, 1.051016, 0.9723576, 1.00795}},
    {23, Ease::InBounce, "easeInBounce", {0.02734375, 0.234375, 0.6975, 0.9810937}},
    {24, Ease::OutBounce, "easeOutBounce", {0.4726562, 0.765625, 0.94, 0.9845312}},
    {25, Ease::InOutBounce, "easeInOutBounce", {0.1171875, 0.5, 0.88625, 0.9940625}},
    {26, Ease::InBack, "easeInBack", {-0.06413656, -0.0876975, 0.2941978, 0.7805912}},
    {27, Ease::OutBack, "easeOutBack", {0.8174097, 1.087697, 1.046451, 1.003916}},
    {28, Ease::InOutBack, "easeInOutBack", {-0.09968184, 0.5, 1.092556, 1.011177}},
    {29, Ease::InElastic, "easeInElastic", {-0.005524272, -0.015625, -0.125, 0.3535534}},
    {30, Ease::OutElastic, "easeOutElastic", {0.9116117, 1.015625, 1.001953, 0.9993095}},
    {31, Ease::InOutElastic, "easeInOutElastic", {0.01196944, 0.5, 1.003906, 0.9990234}},
    {32, Ease::Punch, "punch", {-0.1530931, -0.02706329, -0.003382912, 0.00119604}},
};
// clang-format on

// Float evaluation of the curves against 7-digit references.
constexpr double kTolerance = 2e-5;

TEST(Easing, TableCoversEveryCodeInOrder) {
  ASSERT_EQ(std::size(kCurves), static_cast<size_t>(kEaseCount));
  for (int i = 0; i < kEaseCount; ++i) {
    EXPECT_EQ(kCurves[i].code, i);
    EXPECT_EQ(static_cast<int>(kCurves[i].ease), i) << kCurves[i].name;
  }
}

TEST(Easing, EveryCodeMatchesItsClosedFormula) {
  for (const Curve& c : kCurves) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::string(ease_name(c.ease)), c.name);
    EXPECT_EQ(ease_value(c.ease, 0, 1, 0), 0.0f);
    EXPECT_EQ(ease_value(c.ease, 0, 1, 1), c.ease == Ease::Punch ? 0.0f : 1.0f);
    for (size_t k = 0; k < kSampleTimes.size(); ++k) {
      EXPECT_NEAR(ease_value(c.ease, 0, 1, kSampleTimes[k]), c.at[k], kTolerance)
          << "t=" << kSampleTimes[k];
    }
  }
}

TEST(Easing, ValuesScaleWithAnyStartAndEnd) {
  // A falling range away from zero shows a curve that ignores `start` or assumes end > start.
  constexpr float kStart = 2, kEnd = -3;
  for (const Curve& c : kCurves) {
    SCOPED_TRACE(c.name);
    for (size_t k = 0; k < kSampleTimes.size(); ++k) {
      EXPECT_NEAR(ease_value(c.ease, kStart, kEnd, kSampleTimes[k]),
                  kStart + (kEnd - kStart) * c.at[k], 5 * kTolerance)
          << "t=" << kSampleTimes[k];
    }
  }
}

TEST(Easing, EndPointsAreExactEvenForUnroundValues) {
  // 0.1 and 0.7 are not exact in binary, so start + (end - start) * 1 would miss `end` slightly:
  // a finished tween must leave the object exactly on its target.
  constexpr float kStart = 0.1f, kEnd = 0.7f;
  for (const Curve& c : kCurves) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ease_value(c.ease, kStart, kEnd, 0), kStart);
    EXPECT_EQ(ease_value(c.ease, kStart, kEnd, 1), c.ease == Ease::Punch ? kStart : kEnd);
  }
}

TEST(Easing, CurvesArriveAtTheirEndPointsWithoutAJump) {
  // The exact end points are answered before the curve is evaluated; this checks that the curve
  // itself gets there, so the last frames of a tween do not snap.
  constexpr float kNear = 1e-6f;  // circ is vertical at its ends: sqrt(2e-6) still fits
  for (const Curve& c : kCurves) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(ease_value(c.ease, 0, 1, kNear), ease_value(c.ease, 0, 1, 0), 2e-3);
    EXPECT_NEAR(ease_value(c.ease, 0, 1, 1 - kNear), ease_value(c.ease, 0, 1, 1), 2e-3);
  }
}

TEST(Easing, ProgressOutsideTheUnitRangeIsClamped) {
  for (const Curve& c : kCurves) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ease_value(c.ease, 3, 5, -0.5f), 3.0f);
    EXPECT_EQ(ease_value(c.ease, 3, 5, 1.5f), c.ease == Ease::Punch ? 3.0f : 5.0f);
    EXPECT_EQ(ease_value(c.ease, 3, 5, std::numeric_limits<float>::quiet_NaN()), 3.0f);
  }
}

TEST(Easing, PunchSwingsTowardsTheEndAndSettlesBack) {
  // The first swing goes the way of end - start and reaches about 0.63 of it, never all of it.
  const float first_peak = ease_value(Ease::Punch, 10, 20, 0.06f);
  EXPECT_GT(first_peak, 16);
  EXPECT_LT(first_peak, 17);
  EXPECT_NEAR(ease_value(Ease::Punch, 10, 20, 0.9f), 10, 0.01);
}

TEST(Easing, NamesRoundTripAndIgnoreCase) {
  for (int code = 0; code < kEaseCount; ++code) {
    const Ease e = static_cast<Ease>(code);
    EXPECT_EQ(ease_from_name(ease_name(e)), e) << code;
  }
  EXPECT_EQ(ease_from_name("easeoutbounce"), Ease::OutBounce);
  EXPECT_EQ(ease_from_name("EASEINOUTELASTIC"), Ease::InOutElastic);
  EXPECT_EQ(ease_from_name("Linear"), Ease::Linear);
}

TEST(Easing, UnknownNamesAreRejected) {
  for (const char* name : {"", "easeInQuadd", "easeInQuad ", "easeIn", "ease_in_quad", "bounce",
                           "InQuad", "easeOutQuad\n"}) {
    EXPECT_FALSE(ease_from_name(name).has_value()) << '"' << name << '"';
  }
}

TEST(Easing, CodesOutsideTheTableAreInvalidAndHarmless) {
  EXPECT_TRUE(ease_valid(0));
  EXPECT_TRUE(ease_valid(kEaseCount - 1));
  for (int code : {-1, kEaseCount, 100, std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(ease_valid(code));
    const Ease e = static_cast<Ease>(code);
    EXPECT_STREQ(ease_name(e), "");
    // Evaluated as linear rather than read past the table.
    EXPECT_FLOAT_EQ(ease_value(e, 0, 10, 0.3f), 3);
    EXPECT_EQ(ease_value(e, 0, 10, 1), 10);
  }
}

}  // namespace
}  // namespace engine
