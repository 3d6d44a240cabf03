// Penner's easing curves as a table indexed by the scene-data code, so a tween pays one indexed
// call per step instead of a switch, and the code-to-name mapping lives in exactly one place.
// Each curve is written normalised (0 -> 0, 1 -> 1); ease_value scales it between start and end,
// which is the same arithmetic as Penner's (t, b, c, d) form with d = 1.
#include "engine/tween/Easing.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kHalfPi = 0.5f * kPi;

// Penner's overshoot for Back: about 10 % past the end.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
// Elastic periods: the in-out curve stretches its wave by half so each half still wobbles.
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.3f * 1.5f;
constexpr float kPunchPeriod = 0.3f;

// The curves below only ever see 0 < t < 1: ease_value answers the end points itself, which is
// what makes t = 1 land exactly on `end` despite the expo and elastic tails.

float in_pow(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}
float out_pow(float t, int n) {
  return 1 - in_pow(1 - t, n);
}
float in_out_pow(float t, int n) {
  return t < 0.5f ? 0.5f * in_pow(2 * t, n) : 1 - 0.5f * in_pow(2 - 2 * t, n);
}

float in_quad(float t) {
  return in_pow(t, 2);
}
float out_quad(float t) {
  return out_pow(t, 2);
}
float in_out_quad(float t) {
  return in_out_pow(t, 2);
}
float in_cubic(float t) {
  return in_pow(t, 3);
}
float out_cubic(float t) {
  return out_pow(t, 3);
}
float in_out_cubic(float t) {
  return in_out_pow(t, 3);
}
float in_quart(float t) {
  return in_pow(t, 4);
}
float out_quart(float t) {
  return out_pow(t, 4);
}
float in_out_quart(float t) {
  return in_out_pow(t, 4);
}
float in_quint(float t) {
  return in_pow(t, 5);
}
float out_quint(float t) {
  return out_pow(t, 5);
}
float in_out_quint(float t) {
  return in_out_pow(t, 5);
}

float in_sine(float t) {
  return 1 - std::cos(t * kHalfPi);
}
float out_sine(float t) {
  return std::sin(t * kHalfPi);
}
float in_out_sine(float t) {
  return -0.5f * (std::cos(kPi * t) - 1);
}

// Penner's expo never reaches 0 or 1 on its own (it is 2^-10 away); the end points are exact
// only because ease_value answers them.
float in_expo(float t) {
  return std::exp2(10 * (t - 1));
}
float out_expo(float t) {
  return 1 - std::exp2(-10 * t);
}
float in_out_expo(float t) {
  return t < 0.5f ? 0.5f * std::exp2(10 * (2 * t - 1)) : 0.5f * (2 - std::exp2(-10 * (2 * t - 1)));
}

float in_circ(float t) {
  return 1 - std::sqrt(1 - t * t);
}
float out_circ(float t) {
  const float u = t - 1;
  return std::sqrt(1 - u * u);
}
float in_out_circ(float t) {
  float u = 2 * t;
  if (u < 1) return -0.5f * (std::sqrt(1 - u * u) - 1);
  u -= 2;
  return 0.5f * (std::sqrt(1 - u * u) + 1);
}

float linear(float t) {
  return t;
}

// Overshoots by up to about 8 % past the middle, then settles on 1 with a shrinking wobble.
float spring(float t) {
  return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) *
         (1 + 1.2f * (1 - t));
}

float out_bounce(float t) {
  constexpr float k = 7.5625f;
  if (t < 1 / 2.75f) return k * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return k * t * t + 0.984375f;
}
float in_bounce(float t) {
  return 1 - out_bounce(1 - t);
}
float in_out_bounce(float t) {
  return t < 0.5f ? 0.5f * in_bounce(2 * t) : 0.5f * out_bounce(2 * t - 1) + 0.5f;
}

float in_back(float t) {
  return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}
float out_back(float t) {
  const float u = t - 1;
  return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}
float in_out_back(float t) {
  constexpr float s = kBackInOutOvershoot;
  float u = 2 * t;
  if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
  u -= 2;
  return 0.5f * (u * u * ((s + 1) * u + s) + 2);
}

// Amplitude equal to the change (Penner's a = c), so the phase shift is a quarter period.
float in_elastic(float t) {
  constexpr float p = kElasticPeriod, s = p / 4;
  const float u = t - 1;
  return -(std::exp2(10 * u) * std::sin((u - s) * kTwoPi / p));
}
float out_elastic(float t) {
  constexpr float p = kElasticPeriod, s = p / 4;
  return std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}
float in_out_elastic(float t) {
  constexpr float p = kElasticInOutPeriod, s = p / 4;
  const float u = 2 * t - 1;
  if (u < 0) return -0.5f * (std::exp2(10 * u) * std::sin((u - s) * kTwoPi / p));
  return 0.5f * std::exp2(-10 * u) * std::sin((u - s) * kTwoPi / p) + 1;
}

// Not an interpolation but an offset: 0 at both ends, first swinging towards +1 (about 0.6 at
// its peak) and dying out in a few periods. Scaled by end - start and added to start.
float punch(float t) {
  return std::exp2(-10 * t) * std::sin(t * kTwoPi / kPunchPeriod);
}

using EaseFn = float (*)(float);

struct EaseEntry {
  const char* name;
  EaseFn fn;
};

// Indexed by the code: the order must match the Ease enumeration exactly.
constexpr std::array<EaseEntry, kEaseCount> kEases{{
    {"easeInQuad", in_quad},
    {"easeOutQuad", out_quad},
    {"easeInOutQuad", in_out_quad},
    {"easeInCubic", in_cubic},
    {"easeOutCubic", out_cubic},
    {"easeInOutCubic", in_out_cubic},
    {"easeInQuart", in_quart},
    {"easeOutQuart", out_quart},
    {"easeInOutQuart", in_out_quart},
    {"easeInQuint", in_quint},
    {"easeOutQuint", out_quint},
    {"easeInOutQuint", in_out_quint},
    {"easeInSine", in_sine},
    {"easeOutSine", out_sine},
    {"easeInOutSine", in_out_sine},
    {"easeInExpo", in_expo},
    {"easeOutExpo", out_expo},
    {"easeInOutExpo", in_out_expo},
    {"easeInCirc", in_circ},
    {"easeOutCirc", out_circ},
    {"easeInOutCirc", in_out_circ},
    {"linear", linear},
    {"spring", spring},
    {"easeInBounce", in_bounce},
    {"easeOutBounce", out_bounce},
    {"easeInOutBounce", in_out_bounce},
    {"easeInBack", in_back},
    {"easeOutBack", out_back},
    {"easeInOutBack", in_out_back},
    {"easeInElastic", in_elastic},
    {"easeOutElastic", out_elastic},
    {"easeInOutElastic", in_out_elastic},
    {"punch", punch},
}};
static_assert(static_cast<int>(Ease::Punch) == kEaseCount - 1, "easing table out of step");

char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace

bool ease_valid(int code) {
  return code >= 0 && code < kEaseCount;
}

float ease_value(Ease e, float start, float end, float t) {
  const int code = static_cast<int>(e);
  // Written so that NaN fails the comparison and lands on the start.
  if (!(t > 0)) return start;
  if (t >= 1) return e == Ease::Punch ? start : end;
  const EaseFn fn = ease_valid(code) ? kEases[code].fn : linear;
  return start + (end - start) * fn(t);
}

const char* ease_name(Ease e) {
  const int code = static_cast<int>(e);
  return ease_valid(code) ? kEases[code].name : "";
}

std::optional<Ease> ease_from_name(std::string_view name) {
  for (int code = 0; code < kEaseCount; ++code) {
    if (same_ignoring_case(name, kEases[code].name)) return static_cast<Ease>(code);
  }
  return std::nullopt;
}

}  // namespace engine
