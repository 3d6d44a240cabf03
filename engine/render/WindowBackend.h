// WindowBackend: a resizable desktop window with an accelerated SDL renderer (software when no
// accelerated one can be had). Frames are drawn on a texture of the logical size and shown
// letterboxed, so captures and pointer coordinates stay in logical pixels at any window size.
#pragma once

#include <string>

#include "engine/render/SdlBackend.h"

namespace engine {

class WindowBackend final : public SdlBackend {
 public:
  // Throws std::runtime_error when no window can be opened (no display).
  WindowBackend(int width, int height, const std::string& title);
  ~WindowBackend() override;
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  void begin_frame(Color background) override;
  void end_frame() override;
  std::shared_ptr<Texture> read_pixels() override;
  bool is_window() const override { return true; }

  SDL_Window* window() const { return window_; }
  bool accelerated() const { return accelerated_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Texture* frame_ = nullptr;
  bool accelerated_ = false;
  bool video_ = false;
};

}  // namespace engine
