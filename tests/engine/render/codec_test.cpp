// Image files and bytes: PNG and JPEG round trips, SVG rasterised at a requested size, and the
// "texture" and "sprite" asset descriptions with their errors, which must name the file.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/render/AssetDecoders.h"
#include "engine/render/ImageCodec.h"
#include "tests/support/TempDir.h"

namespace {

using engine::AssetError;
using engine::Texture;

// Assets are found from the source directory, so the tests don't depend on the directory they are
// started in.
const std::string kAssets = std::string(RW_SOURCE_DIR) + "/assets";

// Makes a picture whose channels all vary, so swapped channels or axes would show. Both sides must
// be at least 2, since the ramps divide by w - 1 and h - 1. At width 37, column 18 gets red 18 *
// 255 / 36 = 127 and column 36 gets 255. Even columns have alpha 128 and odd ones 255.
std::shared_ptr<Texture> gradient(int w, int h) {
  auto t = Texture::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->set_pixel(
          x, y,
          {static_cast<uint8_t>(x * 255 / (w - 1)), static_cast<uint8_t>(y * 255 / (h - 1)),
           static_cast<uint8_t>((x + y) % 256), static_cast<uint8_t>(x % 2 ? 255 : 128)});
  return t;
}

// What the message of an AssetError thrown by `f` says.
template <class F>
std::string asset_error(F&& f) {
  // Only AssetError is caught: another exception type escapes and fails the test instead of
  // passing for a load error.
  try {
    f();
  } catch (const AssetError& e) {
    return e.what();
  }
  // A plain text instead of a failure here, so the caller's comparison fails and its output shows
  // that nothing was thrown.
  return "no AssetError";
}

TEST(ImageCodec, PngRoundTripIsExactIncludingAlpha) {
  auto original = gradient(37, 21);
  const auto bytes = engine::encode_png(*original);
  // The size is asserted first because the next line indexes into the bytes. A PNG signature has
  // the letter P as its second byte.
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes[1], 'P');
  auto back = engine::decode_image(bytes);
  ASSERT_EQ(back->width(), 37);
  ASSERT_EQ(back->height(), 21);
  EXPECT_EQ(back->data(), original->data());
}

TEST(ImageCodec, JpegRoundTripIsCloseAndOpaque) {
  // A smooth ramp suits a lossy format. The largest values are 63 * 4 = 252 and 31 * 8 = 248, so
  // no channel wraps, and alpha is 255 because JPEG can't store it.
  auto original = Texture::create(64, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x)
      original->set_pixel(x, y,
                          {static_cast<uint8_t>(x * 4), 128, static_cast<uint8_t>(y * 8), 255});
  const auto bytes = engine::encode_jpg(*original, 95);
  ASSERT_GT(bytes.size(), 2u);
  // FF D8 is the marker that begins a JPEG stream.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  auto back = engine::decode_image(bytes);
  ASSERT_EQ(back->width(), 64);
  ASSERT_EQ(back->height(), 32);
  int worst = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      const auto a = original->pixel(x, y), b = back->pixel(x, y);
      // The channels are promoted to int before the subtraction, so a decoded value above the
      // original gives a negative difference and not a wrapped one.
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[c] - b[c]));
      EXPECT_EQ(b[3], 255);
    }
  // Quality 95 may move a colour channel by at most 12 of 255 levels, judged by the worst pixel
  // and not by an average.
  EXPECT_LE(worst, 12);
  // Shows that the quality argument has an effect: 10 must give fewer bytes than 95 for the same
  // picture.
  EXPECT_LT(engine::encode_jpg(*original, 10).size(), bytes.size());
}

TEST(ImageCodec, UndecodableBytesThrowAssetErrorWithTheName) {
  const std::vector<uint8_t> junk{1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_NE(asset_error([&] {
              engine::decode_image(junk, "promo/app1.png");
            }).find("promo/app1.png: cannot decode image"),
            std::string::npos);
  // Empty input has no first byte to inspect, yet it must end in the same kind of error, with the
  // name in it.
  EXPECT_NE(
      asset_error([&] { engine::decode_image(std::vector<uint8_t>{}, "x.png"); }).find("x.png"),
      std::string::npos);
}

TEST(ImageCodec, SvgRasterisesAtItsOwnOrTheRequestedSize) {
  // A description that is only a path asks for no size, so the SVG's own 128 x 128 is used.
  const auto natural = engine::decode_texture("art/coin.svg", kAssets);
  EXPECT_EQ(natural->width(), 128);
  EXPECT_EQ(natural->height(), 128);
  // Both sides are given here, so they are taken as they are: 256 x 80 does not have the picture's
  // 512 x 160 aspect.
  const auto big =
      engine::decode_texture({{"file", "art/ui_pill_green.svg"}, {"size", {256, 80}}}, kAssets);
  EXPECT_EQ(big->width(), 256);
  EXPECT_EQ(big->height(), 80);
  // One side given: the other keeps the picture's aspect (512 x 160).
  const auto wide =
      engine::decode_texture({{"file", "art/ui_pill_green.svg"}, {"size", {1024, 0}}}, kAssets);
  EXPECT_EQ(wide->width(), 1024);
  EXPECT_EQ(wide->height(), 320);
  // The coin's middle is painted; its corner is transparent.
  EXPECT_EQ(natural->pixel(64, 64)[3], 255);
  EXPECT_EQ(natural->pixel(1, 1)[3], 0);
  // The texture keeps the path as it was asked for, without the assets directory in front.
  EXPECT_EQ(natural->path, "art/coin.svg");
}

TEST(AssetDecoders, SpriteDescriptionSetsPivotPpuRectAndSharesTheTexture) {
  engine::AssetCache cache(kAssets);
  engine::register_render_decoders(cache);
  auto whole = std::dynamic_pointer_cast<engine::Sprite>(cache.load("sprite", "art/coin.svg"));
  ASSERT_TRUE(whole);
  // A bare path leaves the rest to defaults: the whole picture, a pivot in its middle and 100
  // pixels per unit.
  EXPECT_EQ(whole->rect, (engine::Rect{0, 0, 128, 128}));
  EXPECT_EQ(whole->pivot, (engine::Vec2{0.5f, 0.5f}));
  EXPECT_FLOAT_EQ(whole->pixels_per_unit, 100);
  EXPECT_EQ(whole->path, "art/coin.svg");

  auto part = std::dynamic_pointer_cast<engine::Sprite>(cache.load(
      "sprite",
      {{"file", "art/coin.svg"}, {"ppu", 64}, {"pivot", {0.5, 0}}, {"rect", {0, 64, 128, 64}}}));
  ASSERT_TRUE(part);
  EXPECT_EQ(part->rect, (engine::Rect{0, 64, 128, 64}));
  EXPECT_EQ(part->pivot, (engine::Vec2{0.5f, 0}));
  // The width in world units comes from the rect and the ppu: 128 / 64 = 2.
  EXPECT_FLOAT_EQ(part->world_size().x, 2);
  // This compares pointers, so a second texture with equal pixels would fail. Two different
  // descriptions of one file must share a single decoded picture.
  EXPECT_EQ(part->texture, whole->texture);
}

// One faulty description. The name becomes the test's suffix, so it may hold only letters, digits
// and underscores; the message is a part of the error text that must appear, not all of it.
struct BadDescription {
  const char* name;
  nlohmann::json description;
  const char* message;
};

class BadSprite : public ::testing::TestWithParam<BadDescription> {};

TEST_P(BadSprite, ThrowsAssetErrorNamingTheFile) {
  // Each case has its own cache, so no earlier load can affect the result.
  engine::AssetCache cache(kAssets);
  engine::register_render_decoders(cache);
  const std::string what = asset_error([&] { cache.load("sprite", GetParam().description); });
  EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
}

// The rect case reaches x = 100 + 64 = 164 in a picture 128 wide. 8000 x 8000 passes the limit for
// a side but makes 64000000 pixels, so only the total stops it. A width of 5000 at 60 x 126
// derives a height of 5000 * 126 / 60 = 10500, a side that was never written in the description.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSprite,
    ::testing::Values(
        BadDescription{"MissingFile", "art/missing.svg", "art/missing.svg: file not found"},
        BadDescription{
            "MissingFileInObject", {{"file", "art/nope.png"}}, "art/nope.png: file not found"},
        BadDescription{"NotAnImage", "fonts/LICENSE", "fonts/LICENSE: cannot decode image"},
        BadDescription{"RectOutside",
                       {{"file", "art/coin.svg"}, {"rect", {100, 0, 64, 64}}},
                       "art/coin.svg: \"rect\" lies outside"},
        BadDescription{"ZeroPpu", {{"file", "art/coin.svg"}, {"ppu", 0}}, "art/coin.svg: \"ppu\""},
        BadDescription{
            "BadSize", {{"file", "art/coin.svg"}, {"size", "big"}}, "art/coin.svg: \"size\""},
        BadDescription{"NoFile", {{"ppu", 100}}, "an image is written as a path"},
        // Sizes past the pixel limit are load errors before anything is allocated: 30000 a
        // side crashed the rasteriser, 2e9 overflowed int arithmetic.
        BadDescription{
            "HugeSize",
            {{"file", "art/coin.svg"}, {"size", {30000, 30000}}},
            "art/coin.svg: \"size\" is 30000 x 30000 pixels, above the limit of 8192 pixels "
            "a side and 16777216 pixels in all"},
        BadDescription{"SideNearIntLimit",
                       {{"file", "art/coin.svg"}, {"size", {2e9, 0}}},
                       "art/coin.svg: \"size\" is 2000000000 x 0 pixels, above the limit"},
        BadDescription{"TooManyPixelsInAll",
                       {{"file", "art/coin.svg"}, {"size", {8000, 8000}}},
                       "\"size\" is 8000 x 8000 pixels, above the limit"},
        // One side given: the other follows the aspect (60 x 126) and is checked too.
        BadDescription{
            "DerivedSideTooLong",
            {{"file", "art/colour_robot_leg_left.svg"}, {"size", {5000, 0}}},
            "art/colour_robot_leg_left.svg: the size is 5000 x 10500 pixels, above the limit"}),
    [](const auto& info) { return std::string(info.param.name); });

// Scene loading decodes on its own thread while the main thread may decode too.
TEST(AssetDecoders, DecodeConcurrentlyFromSeveralThreads) {
  engine::AssetCache cache(kAssets);
  engine::register_render_decoders(cache);
  // Four files for eight threads: threads 0 and 4, for example, both decode the coin, at widths 64
  // and 68, so the same source is read at once for different results.
  const char* files[] = {"art/coin.svg", "art/robot_head.svg", "art/ui_btn_play.svg",
                         "art/fx_star.svg"};
  std::vector<std::thread> threads;
  // Sized before the threads start, so each one writes its own element and the vector never
  // reallocates under them.
  std::vector<int> widths(8, 0);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] {
      auto s = std::dynamic_pointer_cast<engine::Sprite>(
          cache.load("sprite", {{"file", files[i % 4]}, {"size", {64 + i, 0}}}));
      // -1 marks a load that gave no sprite; it can't match an expected width, so the check after
      // the joins reports it.
      widths[i] = s ? s->texture->width() : -1;
    });
  // The joins must come before the widths are read: they end the writes and make them visible to
  // this thread.
  for (auto& t : threads) t.join();
  // Each thread asked for a different width, so a result handed to the wrong thread would show
  // here.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(widths[i], 64 + i);
}

TEST(ImageCodec, AnSvgWhoseOwnSizeIsPastTheLimitIsALoadError) {
  test::TempDir dir("rw-codec");
  const auto huge =
      dir.write("huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="30000" )"
                            R"(height="30000"><rect width="10" height="10"/></svg>)");
  // The whole text is compared: the error carries the name passed in, not the path of the
  // temporary file.
  EXPECT_EQ(asset_error([&] { engine::load_image_file(huge, "art/huge.svg"); }),
            "art/huge.svg: the SVG's own size is 30000 x 30000 pixels, above the limit of 8192 "
            "pixels a side and 16777216 pixels in all");
  // Asked for a size, the same file rasterises at that size; a viewBox gives the aspect.
  EXPECT_EQ(engine::load_image_file(huge, "art/huge.svg", 40, 40)->width(), 40);
  const auto boxed =
      dir.write("boxed.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 )"
                             R"(100"><rect width="10" height="10"/></svg>)");
  // The file has no width or height of its own, so the aspect comes from its viewBox: 50 * 100 /
  // 200 = 25.
  EXPECT_EQ(engine::load_image_file(boxed, "boxed.svg", 50, 0)->height(), 25);
}

TEST(ImageCodec, AnOpaquePngIsWrittenAsRgb) {
  // Half the columns of this gradient have alpha 128, so dropping alpha really discards something
  // and the colours can be checked to survive it.
  const auto picture = gradient(8, 4);
  const auto rgb = engine::encode_png(*picture, engine::PngAlpha::Drop);
  const auto rgba = engine::encode_png(*picture);
  // The IHDR colour type: 2 is RGB, 6 is RGB with alpha.
  ASSERT_GT(rgb.size(), 26u);
  // Offset 25 follows the 8-byte signature, the chunk's length and type (4 each), width and height
  // (4 each) and the bit depth (1).
  EXPECT_EQ(rgb[25], 2);
  EXPECT_EQ(rgba[25], 6);
  const auto back = engine::decode_image(rgb, "rgb.png");
  ASSERT_EQ(back->width(), 8);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      const auto want = picture->pixel(x, y), got = back->pixel(x, y);
      EXPECT_EQ((std::array<uint8_t, 3>{got[0], got[1], got[2]}),
                (std::array<uint8_t, 3>{want[0], want[1], want[2]}));
      // With no alpha stored, decoding must fill in 255, even where the source had 128.
      EXPECT_EQ(got[3], 255);
    }
}

TEST(ImageCodec, WriteFileReplacesWholeFilesOnly) {
  const auto dir = std::filesystem::temp_directory_path() / "rw-codec-test";
  // Accepts a directory that already exists, so one left behind by an interrupted run does no
  // harm.
  std::filesystem::create_directories(dir);
  const auto file = dir / "shot.png";
  ASSERT_TRUE(engine::write_file(file, engine::encode_png(*gradient(4, 4))));
  EXPECT_EQ(engine::load_image_file(file, "shot.png")->width(), 4);
  // A missing parent directory is reported as false; it is neither created nor turned into an
  // exception.
  EXPECT_FALSE(engine::write_file(dir / "no-such-dir" / "x.png", {1, 2, 3}));
  std::filesystem::remove_all(dir);
}

}  // namespace
