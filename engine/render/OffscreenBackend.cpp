/*
 * Draws frames with SDL's software renderer into a surface this class owns, so a finished frame
 * can be read in place.
 */
#include "engine/render/OffscreenBackend.h"

#include <stdexcept>
#include <string>

namespace engine {

OffscreenBackend::OffscreenBackend(int width, int height) : SdlBackend(width, height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface_)
    throw std::runtime_error(std::string("cannot make the offscreen surface: ") + SDL_GetError());
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
  if (!r) {
    // The destructor does not run when a constructor throws.
    SDL_FreeSurface(surface_);
    throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
  }
  set_renderer(r);
}

OffscreenBackend::~OffscreenBackend() {
  release_uploads();
  // The renderer draws into the surface, so it must go first.
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

void OffscreenBackend::end_frame() {
  // SDL may queue draw commands; without the flush the surface could lack the last ones.
  SDL_RenderFlush(renderer_);
}

std::optional<PixelRows> OffscreenBackend::frame_rows() {
  return PixelRows{static_cast<const uint8_t*>(surface_->pixels), surface_->w, surface_->h,
                   static_cast<std::size_t>(surface_->pitch)};
}

}  // namespace engine
