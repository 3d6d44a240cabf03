#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Why it never passes the ceiling: frame m needs gain r[m] = min(1, ceiling / peak[m]). The
// window minimum s[k] = min r[k .. k+L-1] is at most r[m] for every k in m-L+1 .. m, the release
// only lowers s, and the gain of frame m is the mean of exactly those L values. The mean also
// turns each step of the minimum into a ramp of L frames, so the gain never jumps.
Limiter::Limiter(const LimiterSettings& settings)
    : ceiling_(settings.ceiling),
      lookahead_(std::max<std::size_t>(1, settings.lookahead_frames)),
      channels_(std::max(1, settings.channels)),
      release_(static_cast<float>(
          std::exp(-1.0 / (std::max(1e-4f, settings.release_seconds) * settings.sample_rate)))),
      delay_(lookahead_ * static_cast<std::size_t>(channels_), 0.0f),
      held_(lookahead_, 1.0f),
      queue_frame_(lookahead_, 0),
      queue_need_(lookahead_, 1.0f),
      held_sum_(static_cast<double>(lookahead_)) {}

void Limiter::process(float* samples, std::size_t frames) {
  const auto ch = static_cast<std::size_t>(channels_);
  for (std::size_t f = 0; f < frames; ++f) {
    float* x = samples + f * ch;
    float peak = 0;
    for (std::size_t c = 0; c < ch; ++c) {
      if (!std::isfinite(x[c])) x[c] = 0;  // a broken float clip must not poison the bus
      peak = std::max(peak, std::abs(x[c]));
    }
    const float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;

    // Window minimum over the last L needs: drop what has left the window, then what this
    // need beats (those can never be the minimum again), then queue it.
    if (queue_size_ > 0 && queue_frame_[queue_front_] + lookahead_ <= frame_) {
      queue_front_ = (queue_front_ + 1) % lookahead_;
      --queue_size_;
    }
    while (queue_size_ > 0 && queue_need_[(queue_front_ + queue_size_ - 1) % lookahead_] >= need)
      --queue_size_;
    const std::size_t back = (queue_front_ + queue_size_) % lookahead_;
    queue_frame_[back] = frame_;
    queue_need_[back] = need;
    ++queue_size_;
    released_ = std::min(queue_need_[queue_front_], 1.0f - (1.0f - released_) * release_);

    const std::size_t slot = static_cast<std::size_t>(frame_ % lookahead_);
    held_sum_ += static_cast<double>(released_) - held_[slot];
    held_[slot] = released_;
    const float gain =
        std::clamp(static_cast<float>(held_sum_ / static_cast<double>(lookahead_)), 0.0f, 1.0f);

    // In goes this frame, out comes the one L-1 frames older, whose gain was just made.
    float* ring_in = delay_.data() + slot * ch;
    std::copy(x, x + ch, ring_in);
    const float* ring_out = delay_.data() + ((frame_ + 1) % lookahead_) * ch;
    for (std::size_t c = 0; c < ch; ++c) x[c] = std::clamp(ring_out[c] * gain, -ceiling_, ceiling_);
    last_gain_ = gain;
    ++frame_;
  }
}

}  // namespace engine
