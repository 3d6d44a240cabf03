#include "engine/render/WindowBackend.h"

#include <stdexcept>

namespace engine {

namespace {

std::runtime_error failure(const std::string& what) {
  return std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

WindowBackend::WindowBackend(int width, int height, const std::string& title)
    : SdlBackend(width, height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw failure("cannot start SDL video");
  video_ = true;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_RESIZABLE);
  if (!window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw failure("cannot open the game window");
  }
  SDL_Renderer* r = SDL_CreateRenderer(
      window_, -1,
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
  accelerated_ = r != nullptr;
  if (!r) r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!r) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw failure("cannot make a renderer for the window");
  }
  set_renderer(r);
  // Letterboxes the logical screen in any window size and maps mouse events back into it.
  SDL_RenderSetLogicalSize(r, width, height);
  frame_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!frame_) {
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw failure("cannot make the frame texture");
  }
  SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
}

WindowBackend::~WindowBackend() {
  release_uploads();
  SDL_DestroyTexture(frame_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowBackend::begin_frame(Color background) {
  SDL_SetRenderTarget(renderer_, frame_);
  SdlBackend::begin_frame(background);
}

void WindowBackend::end_frame() {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

std::shared_ptr<Texture> WindowBackend::read_pixels() {
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, frame_);
  auto t = SdlBackend::read_pixels();
  SDL_SetRenderTarget(renderer_, previous);
  return t;
}

}  // namespace engine
