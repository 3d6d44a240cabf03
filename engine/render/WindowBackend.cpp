#include "engine/render/WindowBackend.h"

#include <SDL_image.h>
#include <SDL_loadso.h>
#include <SDL_syswm.h>
#ifdef __EMSCRIPTEN__
#include "engine/platform/Browser.h"
#endif

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace engine {

namespace {

std::runtime_error failure(const std::string& what) {
  return std::runtime_error(what + ": " + SDL_GetError());
}

// Whether OpenGL on this window's display can only run on the CPU (Mesa's llvmpipe or
// softpipe), told without loading OpenGL: asked for it, or an X server that offers none of the
// extensions a GPU driver needs (Xvfb, a remote display). libX11 is the one SDL already loaded.
bool display_has_cpu_opengl_only([[maybe_unused]] SDL_Window* window) {
#ifdef __EMSCRIPTEN__
  return false;  // a browser's WebGL is its own business
#else
  if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
      forced && *forced && *forced != '0')
    return true;
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
  void* x11 = SDL_LoadObject("libX11.so.6");
  if (!x11) return false;
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(x11, "XQueryExtension"));
  bool gpu = !query;  // cannot tell: leave the choice to SDL
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    gpu = gpu || query(wm.info.x11.display, extension, &opcode, &event, &error);
  }
  SDL_UnloadObject(x11);
  return !gpu;
#endif
}

SDL_Renderer* make_renderer(SDL_Window* window, bool& accelerated, std::string& choice) {
  constexpr Uint32 kSoftware = SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE;
  // An SDL_RENDER_DRIVER the user set is theirs to choose.
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool cpu_gl = !(asked && *asked) && display_has_cpu_opengl_only(window);
  SDL_Renderer* r = nullptr;
  if (cpu_gl) {
    // SDL would show the software renderer's frames through an OpenGL texture, which is the
    // CPU rasteriser again: X11's shared-memory images are what such a display does well.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  } else {
    r = SDL_CreateRenderer(
        window, -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
  }
  accelerated = r != nullptr;
  if (!r) r = SDL_CreateRenderer(window, -1, kSoftware);
  SDL_RendererInfo info{};
  if (r && SDL_GetRendererInfo(r, &info) == 0)
    choice = std::string("Window renderer: ") + info.name +
             (cpu_gl ? " (OpenGL on this display would run on the CPU)" : "");
  return r;
}

}  // namespace

WindowBackend::WindowBackend(int width, int height, const std::string& title, bool fullscreen,
                             const std::string& icon)
    : SdlBackend(width, height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw failure("cannot start SDL video");
  video_ = true;
  // A laptop or netbook screen can be smaller than the game: a window larger than the usable
  // area would start with its buttons off the screen.
  int w = width;
  int h = height;
  int x = SDL_WINDOWPOS_CENTERED;
  int y = SDL_WINDOWPOS_CENTERED;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    const double fit = std::min({1.0, 0.95 * usable.w / width, 0.95 * usable.h / height});
    w = static_cast<int>(width * fit);
    h = static_cast<int>(height * fit);
    x = usable.x + (usable.w - w) / 2;
    y = usable.y + (usable.h - h) / 2;
  }
  window_ =
      SDL_CreateWindow(title.c_str(), x, y, w, h,
                       SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw failure("cannot open the game window");
  }
  if (!icon.empty()) {
    if (SDL_Surface* picture = IMG_Load(icon.c_str())) {
      SDL_SetWindowIcon(window_, picture);
      SDL_FreeSurface(picture);
    }
  }
  SDL_Renderer* r = make_renderer(window_, accelerated_, choice_);
  if (!r) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw failure("cannot make a renderer for the window");
  }
  set_renderer(r);
  // Letterboxes the logical screen in any window size and maps mouse events back into it.
  SDL_RenderSetLogicalSize(r, width, height);
  // The software renderer scales the frame into the window in one pass only when the two share
  // a pixel format and the frame is copied without blending; otherwise every frame goes through
  // a converted, window-sized intermediate picture (most of a small screen's CPU time).
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  if (!accelerated_) {
    const Uint32 window_format = SDL_GetWindowPixelFormat(window_);
    if (window_format != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(window_format) == 4 &&
        !SDL_ISPIXELFORMAT_INDEXED(window_format))
      format = window_format;
  }
  frame_ = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!frame_) {
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw failure("cannot make the frame texture");
  }
  SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);  // the frame is opaque
}

void WindowBackend::toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw_ = true;
}

WindowBackend::~WindowBackend() {
  release_uploads();
  SDL_DestroyTexture(frame_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowBackend::Command::same_as(const Command& o) const {
  return op == o.op && texture_id == o.texture_id && texture_version == o.texture_version &&
         src == o.src && dst == o.dst && color == o.color && angle == o.angle &&
         center == o.center && flip_x == o.flip_x && flip_y == o.flip_y && vertices == o.vertices &&
         clip == o.clip;
}

WindowBackend::Command& WindowBackend::record(Op op, const Texture* texture) {
  Command& c = commands_.emplace_back();
  c.op = op;
  c.texture = texture;
  if (texture) {
    c.texture_id = texture->id();
    c.texture_version = texture->version();
  }
  return c;
}

void WindowBackend::draw_texture(const Texture& texture, Rect src, Rect dst, Color tint,
                                 float angle, Vec2 center, bool flip_x, bool flip_y) {
  Command& c = record(Op::Texture, &texture);
  c.src = src;
  c.dst = dst;
  // A fade that runs on past full opacity, or moves by less than one step of 8 bits, changes
  // nothing on the screen and must not count as a new frame.
  c.color = as_drawn(tint);
  c.angle = angle;
  c.center = center;
  c.flip_x = flip_x;
  c.flip_y = flip_y;
}

void WindowBackend::fill_rect(Rect dst, Color color) {
  Command& c = record(Op::Fill, nullptr);
  c.dst = dst;
  c.color = as_drawn(color);
}

void WindowBackend::draw_triangles(const Texture* texture, const std::vector<Vertex>& vertices) {
  record(Op::Triangles, texture).vertices = vertices;
}

void WindowBackend::set_clip(std::optional<Rect> clip) {
  record(Op::Clip, nullptr).clip = clip;
}

void WindowBackend::begin_frame(Color background) {
  commands_.clear();
  record(Op::Clear, nullptr).color = background;
}

void WindowBackend::replay() {
  for (const Command& c : commands_) {
    switch (c.op) {
      case Op::Clear:
        SdlBackend::begin_frame(c.color);
        break;
      case Op::Texture:
        SdlBackend::draw_texture(*c.texture, c.src, c.dst, c.color, c.angle, c.center, c.flip_x,
                                 c.flip_y);
        break;
      case Op::Fill:
        SdlBackend::fill_rect(c.dst, c.color);
        break;
      case Op::Triangles:
        SdlBackend::draw_triangles(c.texture, c.vertices);
        break;
      case Op::Clip:
        SdlBackend::set_clip(c.clip);
        break;
    }
  }
}

void WindowBackend::end_frame() {
#ifdef __EMSCRIPTEN__
  // A frame that shows a stored change waits until the change is in IndexedDB: what the
  // player saw is then what a reload brings back. The page keeps the previous frame meanwhile.
  if (browser::persist_pending()) {
    redraw_ = true;
    return;
  }
#endif
  const bool same = !redraw_ && commands_.size() == shown_commands_.size() &&
                    std::equal(commands_.begin(), commands_.end(), shown_commands_.begin(),
                               [](const Command& a, const Command& b) { return a.same_as(b); });
  if (same) {
    ++skipped_;
    return;
  }
  redraw_ = false;
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  // SDL's software renderer draws a window of exactly the logical size straight into the
  // window's own pixels; the frame texture (and its copy each frame) is for scaling.
  direct_ = !accelerated_ && out_w == width_ && out_h == height_;
  if (direct_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    replay();
  } else {
    SDL_SetRenderTarget(renderer_, frame_);
    replay();
    SDL_SetRenderTarget(renderer_, nullptr);
    // The letterbox bars exist only when the window's shape differs from the logical screen's.
    if (out_w != width_ || out_h != height_) {
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
    }
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
  commands_.swap(shown_commands_);
  ++shown_;
}

std::shared_ptr<Texture> WindowBackend::read_pixels() {
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, direct_ ? nullptr : frame_);
  auto t = SdlBackend::read_pixels();
  SDL_SetRenderTarget(renderer_, previous);
  return t;
}

}  // namespace engine
