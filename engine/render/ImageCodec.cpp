// SDL2_image reads and writes through SDL_RWops; a small growable memory RWops lets encoders
// write straight into a byte vector instead of a temporary file. PNG is written with libpng.
#include "engine/render/ImageCodec.h"
#include "engine/platform/AtomicFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/render/ImageLimits.h"
#include "engine/render/RasterCache.h"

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

// Writes at `pos`, overwriting what is there and growing the vector only past its end: with 10
// bytes held, pos 8 and 4 bytes to write, two are replaced and the size becomes 12. After a seek
// beyond the end, resize fills the gap with zeros.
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

// Frees the RWops alone; the VectorSink and its vector belong to the caller, who reads the bytes
// after the close.
int sink_close(SDL_RWops* ctx) {
  SDL_FreeRW(ctx);
  return 0;
}

// `sink` is kept by address, so it must stay in place until the RWops is closed; encode_jpg holds
// it on its stack for the call.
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

// PNG through libpng itself rather than IMG_SavePNG, for two settings SDL2_image does not
// expose: one cheap filter (Sub) instead of trying all five on every row, and run-length deflate.
// A screen capture then encodes several times faster for a file about a tenth larger, and RGB
// is written straight from the RGBA rows without a converted copy of the frame.
struct PngWriter {
  std::vector<uint8_t>* out;
  std::string error;
};

void png_append(png_structp png, png_bytep data, png_size_t size) {
  auto* w = static_cast<PngWriter*>(png_get_io_ptr(png));
  w->out->insert(w->out->end(), data, data + size);
}

void png_no_flush(png_structp) {}

// libpng does not allow its error handler to return. The message is copied before the jump,
// because write_png_rows reads it afterwards.
void png_fail(png_structp png, png_const_charp message) {
  static_cast<PngWriter*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}

void png_ignore_warning(png_structp, png_const_charp) {}

// An error in one of these calls jumps out to write_png_rows without running destructors, so this
// function too must hold only plain values. The PngWriter registered for errors doubles as the
// output target that png_append reads back.
void write_png_image(png_structp png, png_infop info, const PixelRows& texture, bool keep_alpha) {
  png_set_write_fn(png, png_get_error_ptr(png), png_append, png_no_flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(texture.width),
               static_cast<png_uint_32>(texture.height), 8,
               keep_alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Sub stores each byte as its difference from the pixel to the left, so flat areas become runs
  // of zeros, which suit Z_RLE.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_strategy(png, Z_RLE);
  png_write_info(png, info);
  // Has to follow png_write_info: the header already says RGB, and this tells libpng that the rows
  // handed in still have four bytes per pixel.
  if (!keep_alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);  // skips the A of each RGBA
  const uint8_t* row = texture.rgba;
  for (int y = 0; y < texture.height; ++y, row += texture.pitch)
    png_write_row(png, const_cast<png_bytep>(row));
  png_write_end(png, info);
}

// Kept free of objects with destructors: libpng reports errors by longjmp back into it.
bool write_png_rows(PngWriter& writer, const PixelRows& texture, bool keep_alpha) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer, png_fail, png_ignore_warning);
  if (!png) {
    writer.error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // On the first pass setjmp returns 0 and writing starts. A later libpng error comes back here
  // with 1 and takes the same cleanup as a failed info struct, which leaves no message of its own,
  // hence the fallback text.
  if (!info || setjmp(png_jmpbuf(png))) {
    if (writer.error.empty()) writer.error = "out of memory";
    png_destroy_write_struct(&png, &info);
    return false;
  }
  write_png_image(png, info, texture, keep_alpha);
  png_destroy_write_struct(&png, &info);
  return true;
}

// A surface that borrows the texture's pixels.
SurfacePtr wrap(const Texture& t) {
  // SDL marks a surface made from existing memory so that freeing it leaves the pixels alone; the
  // texture must outlive the surface. The const_cast is there because SDL takes a non-const
  // pointer.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(t.pixels()), t.width(), t.height(),
                                         32, static_cast<int>(t.pitch()), SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error("cannot wrap a texture for encoding: " + sdl_error());
  return SurfacePtr(s);
}

// Takes ownership of `raw` at once, so it is freed on a throw as well, and copies the pixels into
// a tightly packed buffer that no longer depends on SDL.
std::shared_ptr<Texture> to_texture(SDL_Surface* raw, const std::string& name) {
  SurfacePtr loaded(raw);
  // SVG rasters (and many PNGs) already come as RGBA rows; those need no conversion.
  SurfacePtr converted;
  SDL_Surface* rgba = loaded.get();
  if (rgba->format->format != SDL_PIXELFORMAT_RGBA32) {
    converted.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted) throw AssetError(name + ": cannot convert the picture: " + sdl_error());
    rgba = converted.get();
  }
  const int w = rgba->w, h = rgba->h;
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  std::vector<uint8_t> pixels(row * h);
  if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  // Row padding decides the copy: a width of 3 needs 12 bytes per row, and with a pitch of 16 a
  // single memcpy would carry the 4 padding bytes into the picture.
  if (static_cast<std::size_t>(rgba->pitch) == row)
    std::memcpy(pixels.data(), src, pixels.size());
  else
    for (int y = 0; y < h; ++y)
      std::memcpy(&pixels[y * row], src + static_cast<std::size_t>(y) * rgba->pitch, row);
  if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
  auto t = std::make_shared<Texture>(w, h, std::move(pixels));
  t->path = name;
  return t;
}

// Goes by the extension alone, in either case, so "A.SVG" counts. The unsigned char parameter
// matters: tolower is undefined for negative values other than EOF.
bool is_svg(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

// An attribute of the root <svg> element, or "" when it has none.
std::string svg_attribute(std::string_view tag, std::string_view attr) {
  // A match counts only after white space and before an equals sign; in `stroke-width="2"
  // width="10"` the first hit for width follows a hyphen and is passed over, and the second gives
  // 10.
  for (std::size_t at = tag.find(attr); at != std::string_view::npos; at = tag.find(attr, at + 1)) {
    const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
    std::size_t i = at + attr.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (!starts || i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const auto end = tag.find(tag[i], i + 1);
    if (end == std::string_view::npos) return {};
    return std::string(tag.substr(i + 1, end - i - 1));
  }
  return {};
}

// A length in pixels at 96 dots per inch, as the SVG rasteriser reads it; 0 when absent or in
// units relative to something else (%, em).
double svg_length(const std::string& text) {
  // strtod leaves `end` at the unit: "12pt" gives 12 and "pt", so 12 * 96 / 72 = 16 pixels. "100%"
  // gives the unit "%", which matches nothing and returns 0, and svg_natural_size then turns to
  // the viewBox.
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !(v > 0)) return 0;
  const std::string unit(end);
  if (unit.empty() || unit == "px") return v;
  if (unit == "pt") return v * 96 / 72;
  if (unit == "pc") return v * 96 / 6;
  if (unit == "mm") return v * 96 / 25.4;
  if (unit == "cm") return v * 96 / 2.54;
  if (unit == "in") return v * 96;
  return 0;
}

// The SVG's own size from its root element (width and height, else the viewBox), read without
// rasterising it; nothing when the file does not say.
std::optional<std::pair<double, double>> svg_natural_size(const std::vector<char>& text) {
  const std::string_view all(text.data(), text.size());
  const auto open = all.find("<svg");
  if (open == std::string_view::npos) return std::nullopt;
  const auto close = all.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view tag = all.substr(open, close - open);
  double w = svg_length(svg_attribute(tag, "width"));
  double h = svg_length(svg_attribute(tag, "height"));
  if (w <= 0 || h <= 0) {
    double box[4] = {0, 0, 0, 0};
    const std::string vb = svg_attribute(tag, "viewBox");
    // The size is the third and fourth number: "0 0 200 100" and "0,0,200,100" both give 200 by
    // 100. Suppressed %* fields are not counted, so 4 means that all the numbers were read.
    if (std::sscanf(vb.c_str(), "%lf%*[ ,]%lf%*[ ,]%lf%*[ ,]%lf", &box[0], &box[1], &box[2],
                    &box[3]) != 4)
      return std::nullopt;
    if (w <= 0) w = box[2];
    if (h <= 0) h = box[3];
  }
  if (!(w > 0 && h > 0)) return std::nullopt;
  return std::pair{w, h};
}

// The rasterisation size: as asked, with a missing side following the SVG's aspect ratio (its
// own size when neither is given). Checked against the limit before anything is allocated.
void complete_svg_size(const std::vector<char>& text, const std::string& name, int& width,
                       int& height) {
  if (width > 0 && height > 0) return;
  double nw = 0, nh = 0;
  if (const auto natural = svg_natural_size(text)) {
    // Rounds up to whole pixels; the small subtraction keeps a rounding error in the unit
    // conversion, such as 96.0000000001, from adding a pixel.
    nw = std::ceil(natural->first - 1e-6);
    nh = std::ceil(natural->second - 1e-6);
  } else {
    throw AssetError(name +
                     ": cannot decode image: the SVG gives no size (width and height in px, "
                     "or a viewBox); give the sprite a \"size\" with both sides");
  }
  // Must come before the conversions to int64_t, as a file can claim any number.
  check_image_limit(nw, nh, name, "the SVG's own size");
  const auto natural_w = static_cast<int64_t>(nw), natural_h = static_cast<int64_t>(nh);
  if (width > 0) {
    // Width 50 asked of a 200 x 100 picture gives 50 * 100 / 200 = 25. Very flat pictures can come
    // to 0, as 1000 x 10 does at width 50, hence the minimum of 1. The product is 64-bit, so it
    // does not overflow int.
    height = static_cast<int>(std::max<int64_t>(1, width * natural_h / natural_w));
  } else if (height > 0) {
    width = static_cast<int>(std::max<int64_t>(1, height * natural_w / natural_h));
  } else {
    width = static_cast<int>(natural_w);
    height = static_cast<int>(natural_h);
  }
}

}  // namespace

std::vector<uint8_t> encode_png(const Texture& texture, PngAlpha alpha) {
  return encode_png(PixelRows{texture.pixels(), texture.width(), texture.height(), texture.pitch()},
                    alpha);
}

std::vector<uint8_t> encode_png(const PixelRows& rows, PngAlpha alpha) {
  std::vector<uint8_t> out;
  PngWriter writer{&out, {}};
  if (!write_png_rows(writer, rows, alpha == PngAlpha::Keep))
    throw std::runtime_error("cannot encode PNG: " + writer.error);
  return out;
}

std::vector<uint8_t> encode_jpg(const Texture& texture, int quality) {
  SurfacePtr s = wrap(texture);
  std::vector<uint8_t> out;
  VectorSink sink{&out};
  // The 1 hands the RWops over to be closed, which frees it through sink_close; a quality outside
  // 1 to 100 is pulled to the nearest bound.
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
  // The header's size is checked before the decoder allocates for it: 74 bytes can claim
  // 60000 x 60000 pixels. Only the two formats whose header we read reach the decoder.
  const auto declared = peek_image_size(bytes, size);
  if (!declared) throw AssetError(name + ": cannot decode image: not a PNG or JPEG picture");
  check_image_limit(declared->width, declared->height, name, "the picture's size");
  if (size > static_cast<std::size_t>(INT32_MAX))
    throw AssetError(name + ": cannot decode image: larger than 2 GB");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  if (!s) throw AssetError(name + ": cannot decode image: " + sdl_error());
  return to_texture(s, name);
}

bool fits_image_limit(double width, double height) {
  // The tests are written so that NaN fails them, and the product is taken in double, where it
  // cannot wrap. Zero passes, because load_image uses it for a side left open.
  return width >= 0 && height >= 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= static_cast<double>(kMaxImagePixels);
}

void check_image_limit(double width, double height, const std::string& name,
                       const std::string& what) {
  if (fits_image_limit(width, height)) return;
  char size[64];
  std::snprintf(size, sizeof size, "%.0f x %.0f", width, height);
  throw AssetError(name + ": " + what + " is " + size + " pixels, above the limit of " +
                   std::to_string(kMaxImageSide) + " pixels a side and " +
                   std::to_string(kMaxImagePixels) + " pixels in all");
}

namespace {

// The raster cache is consulted for SVGs only, by the size asked for, and a hit returns before the
// file is opened here. For other formats width and height have no effect: the picture keeps its
// own size.
std::shared_ptr<Texture> load_image(const std::filesystem::path& file, const std::string& name,
                                    int width, int height, RasterCache* cache, bool store) {
  const bool svg = is_svg(file);
  if (svg && cache) {
    if (auto t = cache->find(file, width, height)) {
      t->path = name;
      return t;
    }
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AssetError(name + ": file not found");
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) throw AssetError(name + ": cannot decode image: the file is empty");
  SDL_Surface* s = nullptr;
  if (svg) {
    // complete_svg_size overwrites width and height, but the cache entry must be stored under the
    // size asked for, since that is what find() is given next time.
    const int asked_w = width, asked_h = height;
    check_image_limit(width, height, name, "the size asked for");
    complete_svg_size(bytes, name, width, height);
    // The second check covers a side that was worked out: a tall picture at a modest width can
    // still exceed the limit in height.
    check_image_limit(width, height, name, "the size");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (s && (s->w == 0 || s->h == 0)) {
      SDL_FreeSurface(s);
      s = nullptr;
    }
    if (!s) throw AssetError(name + ": cannot decode image: " + sdl_error());
    auto t = to_texture(s, name);
    if (cache && store) cache->store(file, asked_w, asked_h, t);
    return t;
  }
  return decode_image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name);
}

}  // namespace

std::shared_ptr<Texture> load_image_file(const std::filesystem::path& file, const std::string& name,
                                         int width, int height, RasterCache* cache) {
  return load_image(file, name, width, height, cache, true);
}

std::vector<uint8_t> reload_image_file(const std::filesystem::path& file, const std::string& name,
                                       int width, int height, RasterCache* cache) {
  // Only AssetError becomes an empty result; anything else, such as running out of memory, still
  // reaches the caller. Storing is off, since the texture made here gives up its pixels at once.
  try {
    return load_image(file, name, width, height, cache, false)->take_pixels();
  } catch (const AssetError&) {
    return {};  // the file is gone or changed into something else
  }
}

bool write_file(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  return write_file(file, {std::span<const uint8_t>(bytes)});
}

bool write_file(const std::filesystem::path& file,
                std::initializer_list<std::span<const uint8_t>> pieces) {
  // Joined first because write_file_atomic is given the contents as one string, so for a moment
  // the data is in memory twice.
  std::string whole;
  for (const auto& piece : pieces)
    whole.append(reinterpret_cast<const char*>(piece.data()), piece.size());
  return write_file_atomic(file, whole);
}

}  // namespace engine
