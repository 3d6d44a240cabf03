// Seeded random choices. Every random pick of the game goes through the Game's generator so
// that one --seed reproduces a whole run.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0) : gen_(static_cast<uint32_t>(seed)) {}
  void seed(uint64_t seed) { gen_.seed(static_cast<uint32_t>(seed)); }
  // Float in [min, max], both included.
  float range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<double> d(0.0, 1.0);
    return static_cast<float>(min + (max - min) * d(gen_));
  }
  // Integer in [min, max): the upper bound is excluded; an empty range gives min.
  int range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(gen_);
  }
  float value() { return range(0.0f, 1.0f); }
  std::mt19937& generator() { return gen_; }

 private:
  std::mt19937 gen_;
};

}  // namespace engine
