// NoseEffect: a robot's nose that pulses for ever (scale to (_x, _y) and back, with an elastic
// ease, at a pulse length picked when it starts); `endscene` bounces the "next" object in, fires
// the two "subpar" particle effects and plays the "task5" and "task4" sounds.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

class NoseEffect : public engine::Component {
 public:
  static constexpr float kShortestPulse = 0.5f;
  static constexpr float kLongestPulse = 1.1f;

  float _x = 1;
  float _y = 1;

  void start() override;
  void endscene();

  float pulse_time() const { return _time; }

  static void register_type(engine::TypeRegistry& types);

 private:
  float _time = 0;
};
