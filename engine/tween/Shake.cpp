// Builds and samples position shakes. Hand-written because the zig-zag rule (each shake turned
// about half a circle from the last) is this engine's own behaviour, not a library's.
#include "engine/tween/Shake.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// 24 random bits make every float in [0, 1) equally likely, and the mt19937 output sequence is
// fixed by the standard, so the same seed gives the same shake with any standard library.
float unit_random(std::mt19937& rng) {
  return static_cast<float>(rng() >> 8) * (1.0f / 16777216.0f);
}

int shake_count(const ShakeParams& p) {
  const double wanted = static_cast<double>(p.duration) * p.vibrato;
  // Also catches NaN and negative durations: those still shake once rather than not at all.
  if (!(wanted >= 1.5)) return 1;
  if (wanted >= kMaxShakes) return kMaxShakes;
  return static_cast<int>(std::lround(wanted));
}

float clamped_randomness(float degrees) {
  if (!(degrees > 0)) return 0;
  return std::min(degrees, 180.0f);
}

}  // namespace

std::vector<Vec2> shake_offsets(const ShakeParams& p, std::mt19937& rng) {
  const int n = shake_count(p);
  const float spread = clamped_randomness(p.randomness);
  const float strength = std::fabs(p.strength);

  std::vector<Vec2> offsets;
  offsets.reserve(static_cast<size_t>(n) + 1);
  float angle = unit_random(rng) * 360.0f;
  for (int i = 0; i < n; ++i) {
    if (i > 0) {
      // Kept within one turn so that float precision does not wear away after many shakes.
      angle = std::fmod(angle + 180.0f + (unit_random(rng) * 2 - 1) * spread, 360.0f);
    }
    const float length = p.fade_out ? strength * static_cast<float>(n - i) / n : strength;
    const float radians = angle * kDegToRad;
    offsets.push_back({std::cos(radians) * length, std::sin(radians) * length});
  }
  offsets.push_back({0, 0});
  return offsets;
}

Vec2 shake_sample(const std::vector<Vec2>& offsets, float t) {
  if (offsets.empty() || !(t > 0)) return {0, 0};
  if (t >= 1) return offsets.back();
  const float steps = t * static_cast<float>(offsets.size());
  const size_t i = std::min(static_cast<size_t>(steps), offsets.size() - 1);
  const Vec2 from = i == 0 ? Vec2{0, 0} : offsets[i - 1];
  const Vec2 to = offsets[i];
  return from + (to - from) * (steps - static_cast<float>(i));
}

}  // namespace engine
