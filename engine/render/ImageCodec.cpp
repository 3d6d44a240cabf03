// SDL2_image reads and writes through SDL_RWops; a small growable memory RWops lets encoders
// write straight into a byte vector instead of a temporary file.
#include "engine/render/ImageCodec.h"
#include "engine/platform/AtomicFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::string sdl_error() {
  const char* e = IMG_GetError();
  return e && *e ? e : "unknown error";
}

// A write-only RWops that appends to a vector.
struct VectorSink {
  std::vector<uint8_t>* out;
  Sint64 pos = 0;
};

size_t sink_write(SDL_RWops* ctx, const void* ptr, size_t size, size_t num) {
  auto* sink = static_cast<VectorSink*>(ctx->hidden.unknown.data1);
  const size_t n = size * num;
  const auto end = static_cast<size_t>(sink->pos) + n;
  if (sink->out->size() < end) sink->out->resize(end);
  std::memcpy(sink->out->data() + sink->pos, ptr, n);
  sink->pos = static_cast<Sint64>(end);
  return num;
}

Sint64 sink_seek(SDL_RWops* ctx, Sint64 offset, int whence) {
  auto* sink = static_cast<VectorSink*>(ctx->hidden.unknown.data1);
  Sint64 base = 0;
  if (whence == RW_SEEK_CUR) base = sink->pos;
  if (whence == RW_SEEK_END) base = static_cast<Sint64>(sink->out->size());
  const Sint64 to = base + offset;
  if (to < 0) return -1;
  sink->pos = to;
  return to;
}

Sint64 sink_size(SDL_RWops* ctx) {
  return static_cast<Sint64>(static_cast<VectorSink*>(ctx->hidden.unknown.data1)->out->size());
}

size_t sink_read(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}

int sink_close(SDL_RWops* ctx) {
  SDL_FreeRW(ctx);
  return 0;
}

SDL_RWops* make_sink(VectorSink& sink) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) throw std::runtime_error("out of memory for an image encoder");
  rw->size = sink_size;
  rw->seek = sink_seek;
  rw->read = sink_read;
  rw->write = sink_write;
  rw->close = sink_close;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &sink;
  return rw;
}

// A surface that borrows the texture's pixels.
SurfacePtr wrap(const Texture& t) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(t.pixels()), t.width(), t.height(),
                                         32, static_cast<int>(t.pitch()), SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error("cannot wrap a texture for encoding: " + sdl_error());
  return SurfacePtr(s);
}

std::shared_ptr<Texture> to_texture(SDL_Surface* raw, const std::string& name) {
  SurfacePtr loaded(raw);
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) throw AssetError(name + ": cannot convert the picture: " + sdl_error());
  const int w = rgba->w, h = rgba->h;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
  for (int y = 0; y < h; ++y)
    std::memcpy(&pixels[static_cast<size_t>(y) * w * 4],
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(w) * 4);
  if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
  auto t = std::make_shared<Texture>(w, h, std::move(pixels));
  t->path = name;
  return t;
}

bool is_svg(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

// SDL2_image's sized SVG loader takes both sides; a single side keeps the file's aspect ratio.
void complete_svg_size(const std::vector<char>& text, int& width, int& height) {
  if (width > 0 && height > 0) return;
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SurfacePtr natural(IMG_LoadSVG_RW(rw));
  SDL_RWclose(rw);
  if (!natural || natural->w <= 0 || natural->h <= 0) return;
  if (width > 0) height = std::max(1, width * natural->h / natural->w);
  if (height > 0 && width <= 0) width = std::max(1, height * natural->w / natural->h);
}

}  // namespace

std::vector<uint8_t> encode_png(const Texture& texture) {
  SurfacePtr s = wrap(texture);
  std::vector<uint8_t> out;
  VectorSink sink{&out};
  if (IMG_SavePNG_RW(s.get(), make_sink(sink), 1) != 0)
    throw std::runtime_error("cannot encode PNG: " + sdl_error());
  return out;
}

std::vector<uint8_t> encode_jpg(const Texture& texture, int quality) {
  SurfacePtr s = wrap(texture);
  std::vector<uint8_t> out;
  VectorSink sink{&out};
  if (IMG_SaveJPG_RW(s.get(), make_sink(sink), 1, std::clamp(quality, 1, 100)) != 0)
    throw std::runtime_error("cannot encode JPEG: " + sdl_error());
  return out;
}

std::shared_ptr<Texture> decode_image(const std::vector<uint8_t>& bytes, const std::string& name) {
  return decode_image(bytes.data(), bytes.size(), name);
}

std::shared_ptr<Texture> decode_image(const uint8_t* bytes, std::size_t size,
                                      const std::string& name) {
  if (size == 0) throw AssetError(name + ": cannot decode image: no data");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  if (!s) throw AssetError(name + ": cannot decode image: " + sdl_error());
  return to_texture(s, name);
}

std::shared_ptr<Texture> load_image_file(const std::filesystem::path& file, const std::string& name,
                                         int width, int height) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AssetError(name + ": file not found");
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) throw AssetError(name + ": cannot decode image: the file is empty");
  SDL_Surface* s = nullptr;
  if (is_svg(file)) {
    complete_svg_size(bytes, width, height);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    s = width > 0 && height > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (s && (s->w == 0 || s->h == 0)) {
      SDL_FreeSurface(s);
      s = nullptr;
    }
  } else {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    s = IMG_Load_RW(rw, 1);
  }
  if (!s) throw AssetError(name + ": cannot decode image: " + sdl_error());
  return to_texture(s, name);
}

bool write_file(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  return write_file_atomic(
      file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace engine
