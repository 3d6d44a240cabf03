// Limiter: the master bus's peak limiter. Voices are summed in float, where overlapping sounds can
// pass full scale; the limiter turns the gain down just before such a peak (it looks a little
// ahead, so the sound is delayed by that much) and lets it come back up smoothly, so the device
// never receives a sample beyond the ceiling and quiet passages go through untouched.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

struct LimiterSettings {
  /// Highest sample magnitude that leaves the limiter, default 0.89 (about -1 dBFS).
  float ceiling = 0.89f;
  /// How far ahead the gain sees a peak coming, default 64 frames (1.5 ms at 44.1 kHz); the
  /// output is that much late, less one frame.
  std::size_t lookahead_frames = 64;
  /// Time for the gain to recover most of the way (1 - 1/e) after a peak, default 0.08 s.
  float release_seconds = 0.08f;
  int sample_rate = 44100;
  int channels = 2;
};

class Limiter {
 public:
  explicit Limiter(const LimiterSettings& settings = {});

  // Limits `frames` interleaved frames in place; a stream may come in buffers of any size.
  void process(float* samples, std::size_t frames);

  // The frames by which the output lags the input.
  std::size_t latency() const { return lookahead_ - 1; }
  // The gain applied to the last frame that left, 0..1.
  float gain() const { return last_gain_; }

 private:
  float ceiling_;
  std::size_t lookahead_;
  int channels_;
  float release_;  // per-frame factor by which the gap to full gain shrinks

  // Each ring below holds `lookahead_` entries and is indexed by frame number modulo that.
  std::vector<float> delay_;  // the input frames not yet sent on
  std::vector<float> held_;   // the released window minima whose mean is the gain
  // The gains the coming frames need, as a queue whose values rise from front to back (its
  // front is the minimum of the window); each entry is a frame number and its need.
  std::vector<unsigned long long> queue_frame_;
  std::vector<float> queue_need_;
  std::size_t queue_front_ = 0, queue_size_ = 0;
  unsigned long long frame_ = 0;  // number of the frame coming in
  double held_sum_ = 0;
  float released_ = 1;
  float last_gain_ = 1;
};

}  // namespace engine
