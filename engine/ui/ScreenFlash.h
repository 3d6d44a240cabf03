// ScreenFlash: a white flash over the whole screen that fades out, the camera's sign that a
// picture was taken. Drawn over the canvases and under toasts; the real time of each flash is
// kept for tests.
#pragma once

#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {

class Game;
class Painter;

class ScreenFlash final : public Subsystem {
 public:
  static constexpr ServiceInfo kService{"engine::ScreenFlash", "engine::install_ui(game)"};

  static constexpr double kSeconds = 0.5;
  static constexpr float kStartAlpha = 0.85f;

  explicit ScreenFlash(Game& game) : game_(game) {}

  void flash();
  // Ends a flash still fading, so that a new picture is not taken through it.
  void cut();
  const std::vector<double>& flashes() const { return flashes_; }
  // The flash's opacity now: kStartAlpha when it starts, 0 after kSeconds.
  float alpha() const;

  void draw(Painter& painter) const;

 private:
  Game& game_;
  std::vector<double> flashes_;
  bool cut_ = false;
};

}  // namespace engine
