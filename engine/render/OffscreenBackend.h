// OffscreenBackend: SDL's software renderer on an RGBA memory surface. Needs no video driver, so
// headless runs and tests draw real frames on any machine, bit for bit the same every run.
#pragma once

#include "engine/render/SdlBackend.h"

namespace engine {

class OffscreenBackend final : public SdlBackend {
 public:
  OffscreenBackend(int width, int height);
  ~OffscreenBackend() override;
  OffscreenBackend(const OffscreenBackend&) = delete;
  OffscreenBackend& operator=(const OffscreenBackend&) = delete;

  void end_frame() override;
  bool is_window() const override { return false; }
  std::optional<PixelRows> frame_rows() override;

 private:
  SDL_Surface* surface_ = nullptr;
};

}  // namespace engine
