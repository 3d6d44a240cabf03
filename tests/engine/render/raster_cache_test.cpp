// The on-disk cache of rasterised SVGs: a second load reads the very pixels the first one made,
// a changed file or size misses, a damaged entry is a miss and never wrong pixels, and nothing is
// written before the run allows it.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/platform/DiskSpace.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RasterCache.h"
#include "tests/support/TempDir.h"

namespace {

const std::filesystem::path kCoin = std::filesystem::path(RW_SOURCE_DIR) / "assets/art/coin.svg";

std::size_t entries(const std::filesystem::path& dir) {
  std::error_code ec;
  // Iterating a missing directory would throw, and a cache that has written nothing may have no
  // directory yet, so that counts as zero entries.
  if (!std::filesystem::exists(dir, ec)) return 0;
  std::size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.is_regular_file();
  return n;
}

// The member order matters: cache_dir is built from dir, so dir has to be declared first. Each
// test gets a new folder and a new cache, so the counters start at zero.
struct RasterCaching : ::testing::Test {
  test::TempDir dir{"rw-raster"};
  std::filesystem::path cache_dir = dir / "cache";
  engine::RasterCache cache;
  void SetUp() override {
    cache.set_directory(cache_dir);
    cache.allow_writes();
  }
};

TEST_F(RasterCaching, ASecondLoadReadsThePixelsTheFirstMade) {
  // A size of 0 x 0 asks for the SVG's own size.
  const auto made = engine::load_image_file(kCoin, "art/coin.svg", 0, 0, &cache);
  EXPECT_EQ(cache.writes(), 1);
  EXPECT_EQ(cache.hits(), 0);
  const auto read = engine::load_image_file(kCoin, "art/coin.svg", 0, 0, &cache);
  EXPECT_EQ(cache.hits(), 1);
  EXPECT_EQ(read->width(), made->width());
  EXPECT_EQ(read->height(), made->height());
  EXPECT_EQ(read->data(), made->data());
  EXPECT_EQ(read->path, "art/coin.svg");
  // Each size asked for is its own entry; one side given is not the same as both.
  engine::load_image_file(kCoin, "art/coin.svg", 64, 0, &cache);
  engine::load_image_file(kCoin, "art/coin.svg", 64, 64, &cache);
  // The coin is square, so 64 x 0 and 64 x 64 give pictures of the same size, yet they are stored
  // apart. With the own-size entry that makes three.
  EXPECT_EQ(entries(cache_dir), 3u);
  EXPECT_EQ(engine::load_image_file(kCoin, "art/coin.svg", 64, 0, &cache)->width(), 64);
  // One hit came from the second load above and one from repeating 64 x 0.
  EXPECT_EQ(cache.hits(), 2);
}

TEST_F(RasterCaching, AChangedFileMissesAndIsRasterisedAfresh) {
  const auto file = dir.write("art/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                                             R"(width="8" height="8"><rect width="8" )"
                                             R"(height="8" fill="#ff0000"/></svg>)");
  EXPECT_EQ(engine::load_image_file(file, "dot.svg", 0, 0, &cache)->pixel(4, 4)[0], 255);
  dir.write("art/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" )"
                           R"(height="8"><rect width="8" height="8" fill="#0000ff"/></svg>)");
  // Same length, so only the modification time tells the two apart.
  std::filesystem::last_write_time(
      file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
  const auto blue = engine::load_image_file(file, "dot.svg", 0, 0, &cache);
  // The old red entry still exists, but it must not be matched.
  EXPECT_EQ(cache.hits(), 0);
  EXPECT_EQ(blue->pixel(4, 4)[2], 255);
  EXPECT_EQ(blue->pixel(4, 4)[0], 0);
}

TEST_F(RasterCaching, ADamagedEntryIsAMiss) {
  const auto made = engine::load_image_file(kCoin, "art/coin.svg", 0, 0, &cache);
  ASSERT_EQ(entries(cache_dir), 1u);
  // The assertion above makes sure that the first entry found is the only one.
  const auto entry = std::filesystem::directory_iterator(cache_dir)->path();
  // Half a file stands for a write that was cut short.
  std::filesystem::resize_file(entry, std::filesystem::file_size(entry) / 2);
  const auto again = engine::load_image_file(kCoin, "art/coin.svg", 0, 0, &cache);
  EXPECT_EQ(cache.hits(), 0);
  EXPECT_EQ(again->data(), made->data());
  // Here the entry is replaced by unrelated text instead of being shortened. It must also count as
  // a miss and give the right pixels.
  std::ofstream(entry, std::ios::binary) << "RWRASTER1\nsomething else entirely\n";
  EXPECT_EQ(engine::load_image_file(kCoin, "art/coin.svg", 0, 0, &cache)->data(), made->data());
  EXPECT_EQ(cache.hits(), 0);
}

// This test does without the fixture, whose SetUp already allows writes.
TEST(RasterCache, NothingIsWrittenUntilWritesAreAllowed) {
  test::TempDir dir("rw-raster");
  engine::RasterCache cache;
  cache.set_directory(dir / "cache");
  engine::load_image_file(kCoin, "art/coin.svg", 32, 32, &cache);
  EXPECT_FALSE(std::filesystem::exists(dir / "cache"));
  cache.allow_writes();
  // No load happens in between, so allow_writes itself must store the picture rasterised earlier.
  // The cache holds such entries back until then.
  EXPECT_EQ(entries(dir / "cache"), 1u);
  engine::load_image_file(kCoin, "art/coin.svg", 32, 32, &cache);
  EXPECT_EQ(cache.hits(), 1);
}

// A cache only saves time: with less than the margin left on the disk after the write, or at
// its cap, nothing is written and the pixels are simply made again next time.
TEST_F(RasterCaching, NothingIsWrittenThatWouldEatTheLastFreeSpaceOrPassTheCap) {
  std::uint64_t free_bytes = engine::kKeepFreeBytes + 1000;  // less than one entry above the margin
  cache.set_free_space_probe([&](const std::filesystem::path&) { return free_bytes; });
  engine::load_image_file(kCoin, "art/coin.svg", 64, 64, &cache);
  EXPECT_EQ(cache.writes(), 0);
  cache.set_free_space_probe([](const std::filesystem::path&) { return std::nullopt; });
  engine::load_image_file(kCoin, "art/coin.svg", 64, 64, &cache);
  EXPECT_EQ(cache.writes(), 0) << "a disk that cannot be asked counts as full";
  free_bytes = std::uint64_t{1} << 40;
  cache.set_free_space_probe([&](const std::filesystem::path&) { return free_bytes; });
  engine::load_image_file(kCoin, "art/coin.svg", 64, 64, &cache);
  EXPECT_EQ(cache.writes(), 1);
  EXPECT_EQ(entries(cache_dir), 1u);

  // A directory already at the cap (a sparse file takes no real space) takes nothing more.
  engine::RasterCache full;
  const auto full_dir = dir / "full";
  std::filesystem::create_directories(full_dir);
  std::ofstream(full_dir / "big.rgba").close();
  std::filesystem::resize_file(full_dir / "big.rgba", engine::RasterCache::kMaxBytes - 100);
  full.set_directory(full_dir);
  full.allow_writes();
  full.set_free_space_probe([&](const std::filesystem::path&) { return free_bytes; });
  engine::load_image_file(kCoin, "art/coin.svg", 64, 64, &full);
  EXPECT_EQ(full.writes(), 0);
  EXPECT_EQ(entries(full_dir), 1u);
}

// A real nearly full disk (a 1 MB tmpfs with 192 KB free, as a family's phone might be): the
// rasters of a scene must leave the room a purchase needs. Mounting needs root.
TEST(RasterCacheOnAFullDisk, ThePurchaseAfterTheRastersIsKept) {
  test::TempDir dir{"rw-raster-disk"};
  const auto disk = dir / "disk";
  std::filesystem::create_directories(disk);
  if (geteuid() != 0 || mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  struct Unmount {
    std::filesystem::path at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{disk};
  engine::Log log;
  log.set_stderr(false);
  auto store = engine::SettingsStore::open(disk / "settings.db", log);
  ASSERT_TRUE(store->set_int("HighsSore", 300));
  // Fill the disk up to 192 KB free.
  const auto free_now = engine::free_disk_bytes(disk).value_or(0);
  ASSERT_GT(free_now, 192u << 10);
  std::ofstream filler(disk / "photos.bin", std::ios::binary);
  filler << std::string(free_now - (192u << 10), 'p');
  filler.close();
  engine::RasterCache cache;
  cache.set_directory(disk / "cache" / "raster");
  cache.allow_writes();
  // Largest first, then smaller ones into what is left, as a scene's many sizes would.
  for (int side = 160; side >= 12; side -= 4)
    engine::load_image_file(kCoin, "art/coin.svg", side, side, &cache);
  EXPECT_EQ(cache.writes(), 0);
  engine::SettingsStore::Batch purchase;
  purchase.set_int("HighsSore", 100).set_int("Lock_Robot", 1);
  EXPECT_TRUE(store->commit(purchase)) << "the rasters took the space of the purchase";
  EXPECT_EQ(store->get_int("Lock_Robot", 0), 1);
}

}  // namespace
