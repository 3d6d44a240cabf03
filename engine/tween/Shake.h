// Position shake of the one-call tween service: a precomputed zig-zag of offsets from the rest
// position, each roughly opposite the previous one, played back by linear interpolation.
// Precomputing keeps a shake reproducible under --seed and lets a yoyo loop replay it backwards.
#pragma once

#include <random>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct ShakeParams {
  float duration = 1;     // seconds of one pass; with vibrato it sets the number of shakes
  float strength = 1;     // distance of the first (largest) shake from the rest position, units
  int vibrato = 10;       // shakes per second of duration
  float randomness = 90;  // degrees a shake may stray from the opposite of the previous; 0..180
  bool fade_out = true;   // shrink the shakes linearly towards the end of the pass
};

// Upper bound on the number of shakes, so absurd scene values cost a bounded amount of memory;
// far more than a pass at 60 frames per second can show.
inline constexpr int kMaxShakes = 10000;

// The waypoints of one pass: max(1, round(duration * vibrato)) shakes (capped at kMaxShakes),
// then a final (0, 0) that returns to rest. The first direction is uniformly random; each later
// one is the previous direction turned by 180 degrees plus up to `randomness` either way.
// Shake i of n has length |strength| * (n - i) / n with fade_out, |strength| without.
// Draws its random numbers straight from the engine's mt19937 output, never through the standard
// distributions, whose results differ between library implementations.
std::vector<Vec2> shake_offsets(const ShakeParams& p, std::mt19937& rng);

// The offset at progress t of the pass (clamped to [0, 1]). The path starts at (0, 0) and visits
// the waypoints at equal time steps: with n waypoints, waypoint k is reached at t = k / n.
// An empty list gives (0, 0).
Vec2 shake_sample(const std::vector<Vec2>& offsets, float t);

}  // namespace engine
