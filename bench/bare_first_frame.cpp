// The reference for the start-up measure: a bare SDL2 program that loads one PNG, draws it on the
// same offscreen software renderer the headless game uses and writes that frame as a PNG. It is
// what a first frame costs with no engine at all.
//   bare_first_frame [picture.png] [out.png]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

int main(int argc, char** argv) {
  const char* in =
      argc > 1 && *argv[1] ? argv[1] : RW_SOURCE_DIR "/tests/fixtures/render/sample_scene.png";
  const char* out = argc > 2 ? argv[2] : "/tmp/bare_first_frame.png";
  IMG_Init(IMG_INIT_PNG);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  SDL_Surface* picture = IMG_Load(in);
  if (!renderer || !picture) {
    std::fprintf(stderr, "bare_first_frame: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderFlush(renderer);
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 24, SDL_PIXELFORMAT_RGB24);
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, frame->pixels, frame->pitch);
  const int status = IMG_SavePNG(frame, out) == 0 ? 0 : 1;
  SDL_FreeSurface(frame);
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(picture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  IMG_Quit();
  return status;
}
