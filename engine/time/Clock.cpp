/*
 * Advances real and scaled game time once a frame, after which fixed time catches up step by step.
 */
#include "engine/time/Clock.h"

namespace engine {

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

// Meant for a loop: from zero, at game time 0.05 it returns true twice, leaving fixed time at
// 0.04.
bool Clock::take_fixed_step() {
  if (fixed_time_ + kFixedStep > game_time_ + kTimeTolerance) return false;
  fixed_time_ += kFixedStep;
  return true;
}

}  // namespace engine
