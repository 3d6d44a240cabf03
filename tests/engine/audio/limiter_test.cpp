// The master limiter: nothing leaves above its ceiling however loud the sum, quiet sound passes
// unchanged (only late by the look-ahead), the gain comes back after a peak, and a stream cut
// into buffers of any size comes out the same as in one piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/audio/Limiter.h"

namespace {

using engine::Limiter;
using engine::LimiterSettings;

constexpr int kRate = 44100;

// A stereo sine of `seconds` at `amplitude`, the right channel a little quieter.
std::vector<float> sine(float amplitude, double seconds, double hz = 440) {
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<float> out(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    const auto v = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * i / kRate));
    out[2 * i] = v;
    out[2 * i + 1] = 0.8f * v;
  }
  return out;
}

float peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  float p = 0;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(s[i]));
  return p;
}

TEST(Limiter, NoSampleLeavesAboveTheCeilingWhateverComesIn) {
  const struct {
    const char* name;
    std::vector<float> in;
  } cases[] = {
      {"four full-scale voices summed", sine(4.0f, 0.5)},
      {"a single-frame spike",
       [] {
         std::vector<float> s(2000, 0.1f);
         s[1000] = 30.0f;
         s[1001] = -30.0f;
         return s;
       }()},
      {"square wave at twice full scale",
       [] {
         std::vector<float> s(20000);
         for (std::size_t i = 0; i < s.size(); ++i) s[i] = (i / 200) % 2 ? 2.0f : -2.0f;
         return s;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Limiter limiter;
    std::vector<float> s = c.in;
    limiter.process(s.data(), s.size() / 2);
    EXPECT_LE(peak(s), LimiterSettings{}.ceiling);
    EXPECT_GT(peak(s), 0.5f * LimiterSettings{}.ceiling) << "limited, not silenced";
  }
}

TEST(Limiter, QuietSoundPassesUnchangedOnlyLate) {
  Limiter limiter;
  const std::vector<float> in = sine(0.5f, 0.2);
  std::vector<float> out = in;
  limiter.process(out.data(), out.size() / 2);
  const std::size_t lag = limiter.latency() * 2;
  for (std::size_t i = 0; i < lag; ++i) ASSERT_EQ(out[i], 0.0f) << i;
  for (std::size_t i = lag; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], in[i - lag]) << i;
  EXPECT_EQ(limiter.gain(), 1.0f);
}

TEST(Limiter, GainComesBackAfterAPeakAndNeverJumps) {
  // Loud for 0.1 s, then quiet: the quiet part returns to full level within the release.
  std::vector<float> s = sine(2.0f, 0.1);
  const std::vector<float> tail = sine(0.3f, 0.5);
  s.insert(s.end(), tail.begin(), tail.end());
  Limiter limiter;
  float last = 1, biggest_step = 0;
  for (std::size_t f = 0; f < s.size() / 2; ++f) {
    limiter.process(&s[2 * f], 1);
    biggest_step = std::max(biggest_step, std::abs(limiter.gain() - last));
    last = limiter.gain();
  }
  EXPECT_NEAR(limiter.gain(), 1.0f, 0.01f) << "0.5 s after the peak";
  EXPECT_LT(biggest_step, 0.02f) << "the gain ramps over the look-ahead instead of jumping";
  EXPECT_NEAR(peak(s, s.size() - 4410), 0.3f, 0.01f);
}

TEST(Limiter, BuffersOfAnySizeGiveTheSameStream) {
  const std::vector<float> in = sine(3.0f, 0.3, 97);
  std::vector<float> whole = in;
  Limiter one;
  one.process(whole.data(), whole.size() / 2);

  std::vector<float> pieces = in;
  Limiter many;
  std::mt19937 rng(5);
  for (std::size_t at = 0; at < pieces.size() / 2;) {
    const std::size_t n = std::min<std::size_t>(rng() % 700, pieces.size() / 2 - at);
    many.process(&pieces[2 * at], n);
    at += n;
  }
  EXPECT_EQ(pieces, whole);
}

TEST(Limiter, BrokenSamplesBecomeSilenceInsteadOfPoisoningTheBus) {
  std::vector<float> s(400, 0.2f);
  s[100] = NAN;
  s[101] = INFINITY;
  Limiter limiter;
  limiter.process(s.data(), s.size() / 2);
  for (float v : s) ASSERT_TRUE(std::isfinite(v));
  EXPECT_EQ(limiter.gain(), 1.0f);
}

}  // namespace
