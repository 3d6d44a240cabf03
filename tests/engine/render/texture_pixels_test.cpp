// A picture read from a file lets its pixels go once the renderer holds them, and every reader
// (a draw into another backend, a pixel or alpha read, a mask's cut) gets back the very pixels
// it was decoded with: from a PNG, from a rasterised SVG, from a raster entry on disk. Pictures
// made or edited in code keep theirs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Game.h"
#include "engine/render/AssetDecoders.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RasterCache.h"
#include "engine/render/SpriteMask.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/TempDir.h"

namespace {

using engine::Texture;

// Every texel different, alpha included, so a lost or shifted row shows.
std::shared_ptr<Texture> pattern(int w, int h) {
  auto t = Texture::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->set_pixel(x, y,
                   {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5),
                    static_cast<uint8_t>(x ^ y), static_cast<uint8_t>((x * 11 + y * 3) % 256)});
  return t;
}

const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30">)"
                   R"(<circle cx="14" cy="15" r="12" fill="#3080f0" fill-opacity="0.7"/>)"
                   R"(<rect x="20" y="4" width="16" height="10" fill="#f04020"/></svg>)";

struct FilePictures : test::RenderGame {
  test::TempDir dir{"rw-texture-pixels"};

  void SetUp() override {
    test::RenderGame::SetUp();
    game.assets().set_root(dir.path().string());
    const auto png = engine::encode_png(*pattern(37, 23));
    dir.write("art/pattern.png", std::string(png.begin(), png.end()));
    dir.write("art/shape.svg", kSvg);
    render->raster_cache().set_directory(dir / "raster");
    render->raster_cache().allow_writes();
    camera();
  }
  std::shared_ptr<Texture> load(const nlohmann::json& description) {
    return std::dynamic_pointer_cast<Texture>(game.assets().load("texture", description));
  }
  // Draws `t` once, so the renderer uploads it.
  void draw(const std::shared_ptr<Texture>& t) {
    auto& r = sprite("Shown", engine::Sprite::whole(t));
    render->capture();
    game.step();
    game.world().destroy(r.object());
    game.step();
  }
};

struct Kind {
  const char* name;
  const char* file;
  int size;  // the SVG's rasterised width; 0: the file's own
};

class EveryKind : public FilePictures, public ::testing::WithParamInterface<Kind> {};

TEST_P(EveryKind, AReleasedPictureReadsBackTheVeryPixelsItWasDecodedWith) {
  const Kind& k = GetParam();
  const nlohmann::json description =
      k.size ? nlohmann::json{{"file", k.file}, {"size", {k.size, 0}}} : nlohmann::json(k.file);
  // The pixels as a plain decode gives them, before anything is released.
  const auto reference = engine::decode_texture(description, dir.path().string());
  const std::vector<uint8_t> want = reference->data();

  auto t = load(description);
  draw(t);
  EXPECT_FALSE(t->resident()) << "the renderer holds the pixels now";
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x)
      ASSERT_EQ(t->alpha(x, y), want[(static_cast<std::size_t>(y) * t->width() + x) * 4 + 3])
          << x << "," << y;
  EXPECT_FALSE(t->resident()) << "alphas alone bring no full copy back";
  EXPECT_EQ(t->data(), want);
  EXPECT_TRUE(t->resident());

  // A second backend (a share picture is drawn apart) uploads them again, and lets them go.
  draw(t);
  engine::OffscreenBackend picture(64, 64);
  picture.begin_frame({0, 0, 0, 1});
  picture.draw_texture(*t, {0, 0, float(t->width()), float(t->height())}, {0, 0, 64, 64},
                       {1, 1, 1, 1}, 0, {0, 0}, false, false);
  EXPECT_FALSE(t->resident());
  EXPECT_EQ(t->data(), want);
}

INSTANTIATE_TEST_SUITE_P(Files, EveryKind,
                         ::testing::Values(Kind{"Png", "art/pattern.png", 0},
                                           Kind{"Svg", "art/shape.svg", 0},
                                           Kind{"SvgAtASize", "art/shape.svg", 80}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilePictures, ARasterOnDiskIsReadOnlyWhenItsPixelsAreFirstNeeded) {
  const std::vector<uint8_t> want = load("art/shape.svg")->data();  // rasterised, and cached
  EXPECT_EQ(render->raster_cache().writes(), 1);
  EXPECT_EQ(game.assets().release_unused(), 1u);

  engine::RasterCache again;
  again.set_directory(dir / "raster");
  const auto lazy = engine::load_image_file(dir / "art/shape.svg", "art/shape.svg", 0, 0, &again);
  EXPECT_EQ(again.hits(), 1);
  EXPECT_FALSE(lazy->resident()) << "only the entry's head is read at load";
  EXPECT_EQ(lazy->width(), 40);
  EXPECT_EQ(lazy->height(), 30);
  EXPECT_EQ(lazy->data(), want);

  // Through the asset layer the entry stays the picture's source: drawn, let go and read back,
  // it is the entry's pixels even once the SVG itself is gone.
  const auto found = load("art/shape.svg");
  EXPECT_FALSE(found->resident());
  draw(found);
  ASSERT_FALSE(found->resident());
  std::filesystem::remove(dir / "art/shape.svg");
  EXPECT_EQ(found->data(), want);
}

TEST_F(FilePictures, APictureMadeOrEditedInCodeKeepsItsPixels) {
  auto made = pattern(9, 9);
  draw(made);
  EXPECT_TRUE(made->resident());
  EXPECT_FALSE(made->release_pixels());

  auto edited = load("art/pattern.png");
  edited->set_pixel(2, 3, {1, 2, 3, 4});
  edited->mark_changed();
  draw(edited);
  EXPECT_TRUE(edited->resident()) << "an edited picture is no longer its file's";
  EXPECT_EQ(edited->pixel(2, 3), (Texture::Pixel{1, 2, 3, 4}));
}

TEST_F(FilePictures, APictureWhoseFileWentAwayIsTransparentNotACrash) {
  auto t = load("art/pattern.png");
  draw(t);
  ASSERT_FALSE(t->resident());
  std::filesystem::remove(dir / "art/pattern.png");
  EXPECT_EQ(t->pixel(5, 5), (Texture::Pixel{0, 0, 0, 0}));
  EXPECT_EQ(t->data().size(), 37u * 23u * 4u);
}

// A mask cuts a picture the renderer already holds: the cut brings the picture's pixels back,
// keeps them while it cuts, and makes the same hole it makes in a picture that never let them go.
TEST_F(FilePictures, AMaskCutsAReleasedPictureAsItCutsOneThatKeptItsPixels) {
  auto file = engine::Sprite::whole(load("art/pattern.png"), 10);
  auto kept = engine::Sprite::whole(
      std::make_shared<Texture>(file->texture->width(), file->texture->height(),
                                file->texture->data()),
      10);
  auto& food = sprite("Food", file);
  auto frame = [&] {
    auto f = render->capture();
    game.step();
    return f->data();
  };
  const auto whole = frame();
  ASSERT_FALSE(file->texture->resident());
  engine::Object& o = game.world().create("Bite");
  o.set_position({0.23f, 0.11f, 0});
  o.add_component<engine::SpriteMask>().sprite = engine::Sprite::whole(load("art/shape.svg"), 37);
  auto& masks = game.require<engine::SpriteMasks>();
  for (engine::Vec3 at : {engine::Vec3{0.23f, 0.11f, 0}, engine::Vec3{-0.61f, -0.37f, 0}}) {
    o.set_position(at);
    food.set_sprite(file);
    const auto cut = frame();
    const float share = masks.visible_share(food);
    EXPECT_TRUE(file->texture->resident()) << "a moving cut reads no file each frame";
    food.set_sprite(kept);
    EXPECT_EQ(cut, frame());
    EXPECT_NE(cut, whole) << "the bite shows";
    EXPECT_EQ(share, masks.visible_share(food));
    EXPECT_LT(share, 1.0f);
  }
  game.world().destroy(o);
  game.step();
  food.set_sprite(file);
  EXPECT_EQ(frame(), whole);
  EXPECT_FALSE(file->texture->resident()) << "drawn whole again, it lets them go";
}

}  // namespace
