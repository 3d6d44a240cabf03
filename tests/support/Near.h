// Near-equality of the engine's vectors and rectangles, as one assertion that prints both values
// and reports the caller's line (a helper with EXPECT_NEARs inside would report its own).
//
//   EXPECT_TRUE(test::near(o.position(), {1, 2, 0})) << "after the tween";
//   EXPECT_TRUE(test::near(rect, {0, 0, 100, 40}, 1e-2));
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>

#include "engine/core/Math.h"

namespace test {

// World units: a thousandth is far below a pixel at every camera size the game uses.
inline constexpr double kNearDefault = 1e-3;

namespace detail {

inline ::testing::AssertionResult near_components(std::initializer_list<double> got,
                                                  std::initializer_list<double> want,
                                                  double tolerance) {
  auto text = [](std::initializer_list<double> v) {
    std::ostringstream out;
    out.precision(7);  // a float's digits: enough to see a difference of a thousandth at 1000
    out << "(";
    const char* sep = "";
    for (double c : v) {
      out << sep << c;
      sep = ", ";
    }
    out << ")";
    return out.str();
  };
  auto g = got.begin();
  for (auto w = want.begin(); w != want.end(); ++w, ++g)
    if (!(std::abs(*g - *w) <= tolerance))  // NaN is never near
      return ::testing::AssertionFailure()
             << text(got) << " is not within " << tolerance << " of " << text(want);
  return ::testing::AssertionSuccess();
}

}  // namespace detail

inline ::testing::AssertionResult near(engine::Vec2 got, engine::Vec2 want,
                                       double tolerance = kNearDefault) {
  return detail::near_components({got.x, got.y}, {want.x, want.y}, tolerance);
}
inline ::testing::AssertionResult near(engine::Vec3 got, engine::Vec3 want,
                                       double tolerance = kNearDefault) {
  return detail::near_components({got.x, got.y, got.z}, {want.x, want.y, want.z}, tolerance);
}
inline ::testing::AssertionResult near(engine::Rect got, engine::Rect want,
                                       double tolerance = kNearDefault) {
  return detail::near_components({got.x, got.y, got.w, got.h}, {want.x, want.y, want.w, want.h},
                                 tolerance);
}

}  // namespace test
