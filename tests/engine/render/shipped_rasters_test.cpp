// Rasters made by the build: a load finds the very pixels the build's rasteriser wrote, for the
// same bytes and the same size only, and a shipped hit leaves the data directory's cache empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "engine/render/ImageCodec.h"
#include "engine/render/RasterCache.h"
#include "engine/render/ShippedRasters.h"
#include "tests/support/TempDir.h"

namespace {

std::string square(const char* fill) {
  return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)") +
         R"(<rect width="8" height="8" fill=")" + fill + R"("/></svg>)";
}

long entries(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::distance(std::filesystem::directory_iterator(dir, ec),
                       std::filesystem::directory_iterator());
}

struct Shipping : ::testing::Test {
  test::TempDir dir{"rw-shipped"};
  std::filesystem::path art = dir.write("art/dot.svg", square("#ff0000"));
  std::filesystem::path shipped_dir = dir / "raster";
  std::filesystem::path cache_dir = dir / "data/cache/raster";

  // What the build does: every raster made while recording goes into the shipped directory.
  void build(int w, int h) {
    engine::RasterCache recorder;
    recorder.set_shipped(std::make_shared<engine::ShippedRasters>(shipped_dir, true));
    engine::load_image_file(art, "art/dot.svg", w, h, &recorder);
  }
  // What a run does: shipped rasters first, then its own cache in the data directory.
  std::unique_ptr<engine::RasterCache> run_cache() {
    auto cache = std::make_unique<engine::RasterCache>();
    cache->set_directory(cache_dir);
    cache->allow_writes();
    cache->set_shipped(std::make_shared<engine::ShippedRasters>(shipped_dir));
    return cache;
  }
};

TEST_F(Shipping, ALoadReadsTheBuildsPixelsAndCachesNothing) {
  build(0, 0);
  build(16, 0);
  EXPECT_EQ(entries(shipped_dir), 2);
  EXPECT_EQ(entries(cache_dir), 0) << "recording writes only the shipped directory";
  auto cache = run_cache();
  const auto natural = engine::load_image_file(art, "art/dot.svg", 0, 0, cache.get());
  const auto wide = engine::load_image_file(art, "art/dot.svg", 16, 0, cache.get());
  EXPECT_EQ(cache->shipped()->hits(), 2);
  EXPECT_EQ(natural->width(), 8);
  EXPECT_EQ(wide->width(), 16);
  EXPECT_EQ(natural->pixel(4, 4)[0], 255);
  EXPECT_EQ(natural->path, "art/dot.svg");
  EXPECT_EQ(entries(cache_dir), 0);
  EXPECT_EQ(cache->writes(), 0);
}

TEST_F(Shipping, OtherBytesOrAnotherSizeMissAndAreRasterisedAsBefore) {
  build(0, 0);
  auto cache = run_cache();
  // A size the build never made: rasterised and cached by the run itself.
  EXPECT_EQ(engine::load_image_file(art, "art/dot.svg", 32, 32, cache.get())->width(), 32);
  EXPECT_EQ(cache->shipped()->hits(), 0);
  EXPECT_EQ(cache->writes(), 1);
  // An edited picture (same length, same name) never gets the old pixels.
  dir.write("art/dot.svg", square("#0000ff"));
  const auto blue = engine::load_image_file(art, "art/dot.svg", 0, 0, cache.get());
  EXPECT_EQ(cache->shipped()->hits(), 0);
  EXPECT_EQ(blue->pixel(4, 4)[2], 255);
  EXPECT_EQ(blue->pixel(4, 4)[0], 0);
  // The same bytes under another name and folder are the same picture.
  const auto copy = dir.write("elsewhere/red.svg", square("#ff0000"));
  EXPECT_EQ(engine::load_image_file(copy, "red.svg", 0, 0, cache.get())->pixel(4, 4)[0], 255);
  EXPECT_EQ(cache->shipped()->hits(), 1);
}

TEST_F(Shipping, ADamagedEntryIsAMissNeverWrongPixels) {
  build(0, 0);
  ASSERT_EQ(entries(shipped_dir), 1);
  const auto entry = std::filesystem::directory_iterator(shipped_dir)->path();
  std::filesystem::resize_file(entry, std::filesystem::file_size(entry) - 3);
  auto cache = run_cache();
  EXPECT_EQ(engine::load_image_file(art, "art/dot.svg", 0, 0, cache.get())->pixel(4, 4)[0], 255);
  EXPECT_EQ(cache->shipped()->hits(), 0);
}

}  // namespace
