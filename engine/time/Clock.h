// The frame clock: real time, game time (real time times the time scale), frame durations
// and the fixed physics step. Headless runs advance exactly 1/60 s per frame.
#pragma once

#include <cstdint>

namespace engine {

// Frame times are sums of 1/60 s and physics steps of 0.02 s, neither exact in binary: a time
// that is due by arithmetic counts as reached when the clock is within this much of it.
inline constexpr double kTimeTolerance = 1e-9;

class Clock {
 public:
  static constexpr double kHeadlessStep = 1.0 / 60.0;
  static constexpr double kFixedStep = 0.02;

  // Starts a new frame that lasts `real_dt` seconds of real time.
  void advance(double real_dt);
  // Headless frames: real time is frame / 60 exactly, so long runs do not drift.
  void advance_headless();

  double real_time() const { return real_time_; }
  double game_time() const { return game_time_; }
  int64_t frame() const { return frame_; }
  float time_scale() const { return time_scale_; }
  void set_time_scale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }
  // Durations of the current frame, in seconds.
  float delta_time() const { return static_cast<float>(delta_time_); }
  float unscaled_delta_time() const { return static_cast<float>(unscaled_delta_time_); }

  // Physics: how many fixed steps are due after this frame's advance; each call consumes one.
  bool take_fixed_step();
  double fixed_time() const { return fixed_time_; }

 private:
  double real_time_ = 0;
  double game_time_ = 0;
  double fixed_time_ = 0;
  double delta_time_ = 0;
  double unscaled_delta_time_ = 0;
  int64_t frame_ = 0;
  float time_scale_ = 1;
};

}  // namespace engine
