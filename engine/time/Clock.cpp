#include "engine/time/Clock.h"

namespace engine {

namespace {
// Sums of 1/60 and 0.02 are not exact in binary; a tolerance keeps a step that is due
// by arithmetic from slipping to the next frame.
constexpr double kEpsilon = 1e-9;
}  // namespace

void Clock::advance(double real_dt) {
  ++frame_;
  real_time_ += real_dt;
  unscaled_delta_time_ = real_dt;
  delta_time_ = real_dt * time_scale_;
  game_time_ += delta_time_;
}

void Clock::advance_headless() {
  ++frame_;
  const double previous = real_time_;
  real_time_ = static_cast<double>(frame_) * kHeadlessStep;
  unscaled_delta_time_ = real_time_ - previous;
  delta_time_ = unscaled_delta_time_ * time_scale_;
  game_time_ += delta_time_;
}

bool Clock::take_fixed_step() {
  if (fixed_time_ + kFixedStep > game_time_ + kEpsilon) return false;
  fixed_time_ += kFixedStep;
  return true;
}

}  // namespace engine
