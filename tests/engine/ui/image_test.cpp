// Image fill amounts (clamped by the setter, by scene loading and when drawn) and what a filled
// image shows; texts wrapped, aligned and cached; the state dump entries.
#include "engine/scene/Install.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneParser.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/TextRenderer.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/CaseName.h"

namespace {

using engine::Image;
using engine::Object;

using Ui = test::UiGame;

class FillClamp : public ::testing::TestWithParam<std::pair<float, float>> {};

TEST_P(FillClamp, SetterKeepsTheAmountWithinZeroAndOne) {
  // A default-built image is enough here: the setter clamps by itself, with no game, canvas or
  // drawing involved.
  Image image;
  image.set_fill_amount(GetParam().first);
  EXPECT_FLOAT_EQ(image.fill_amount(), GetParam().second);
}

// Each pair is the amount set and the amount read back. Both bounds pass unchanged, 0.37 is kept
// as it is, and 1.0001 and 42 show that a slight and a gross excess both end at 1.
INSTANTIATE_TEST_SUITE_P(Amounts, FillClamp,
                         ::testing::Values(std::pair{-0.5f, 0.0f}, std::pair{0.0f, 0.0f},
                                           std::pair{0.37f, 0.37f}, std::pair{1.0f, 1.0f},
                                           std::pair{1.0001f, 1.0f}, std::pair{42.0f, 1.0f}),
                         [](const auto& info) {
                           // gtest wants a distinct name for each case, and this one is built from
                           // the input alone, so two pairs with the same first value would clash.
                           return "Set" + test::number_name(info.param.first);
                         });

TEST_F(Ui, SceneDataFillAmountsAreClampedToo) {
  engine::install_scene(game, engine::BuildList{});
  // Over is a Filled image above the range; Under gives no imageType and lies below it, so the
  // clamp must not depend on the image being Filled.
  const std::string scene = R"({"name": "Bars", "objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Over", "components": [{"type": "Image", "imageType": "Filled", "fillAmount": 3}]},
      {"name": "Under", "components": [{"type": "Image", "fillAmount": -2}]}]}]})";
  auto parsed = engine::parse_scene_text(scene, "bars.scene.json", game.types(), game.assets());
  engine::instantiate(game, parsed);
  EXPECT_FLOAT_EQ(game.world().find_path("/Canvas/Over")->get_component<Image>()->fill_amount(), 1);
  EXPECT_FLOAT_EQ(game.world().find_path("/Canvas/Under")->get_component<Image>()->fill_amount(),
                  0);
}

// A white 400 x 100 bar in the middle of the screen, drawn on black.
struct Bar : Ui {
  Image* image = nullptr;
  void SetUp() override {
    Ui::SetUp();
    Object& c = canvas();
    // Centred on the 1280 x 720 screen, the bar covers x 440..840 and y 310..410; the pixel
    // positions in the tests below follow from that.
    image = &rect("Bar", c, {0, 0}, {400, 100}).add_component<Image>();
    image->set_type(engine::ImageType::Filled);
  }
  // Steps the game before capturing, so the frame shows whatever the test has just set on the
  // image. Red alone is enough to tell the white bar (255) from the black screen (0).
  uint8_t at(int x, int y) {
    game.step();
    return render->capture()->pixel(x, y)[0];
  }
};

TEST_F(Bar, HorizontalFillShowsTheLeftPart) {
  // A quarter of 400 is 100 pixels. The probes sit 5 pixels inside each end of the filled part and
  // 5 pixels past its edge at 540.
  image->set_fill_amount(0.25f);  // 440..540
  EXPECT_EQ(at(445, 360), 255);
  EXPECT_EQ(at(535, 360), 255);
  EXPECT_EQ(at(545, 360), 0);
  image->set_fill_origin(1);  // from the right: 740..840
  EXPECT_EQ(at(545, 360), 0);
  EXPECT_EQ(at(745, 360), 255);
  // An amount of 0 must draw nothing at all, not even a sliver at the edge the fill starts from,
  // hence the probe 5 pixels inside the right end.
  image->set_fill_amount(0);
  EXPECT_EQ(at(835, 360), 0);
}

TEST_F(Bar, VerticalFillShowsTheBottomPart) {
  image->set_fill_method(engine::FillMethod::Vertical);
  // Screen y runs downwards, so the bottom half of 310..410 is the part with the larger y; the
  // probes lie 5 pixels to either side of 360.
  image->set_fill_amount(0.5f);  // 360..410
  EXPECT_EQ(at(640, 355), 0);
  EXPECT_EQ(at(640, 365), 255);
}

TEST_F(Bar, RadialFillSweepsClockwiseFromTheBottom) {
  image->set_fill_method(engine::FillMethod::Radial360);
  image->set_fill_amount(0.5f);  // bottom, round through the left, to the top: the left half
  EXPECT_EQ(at(500, 360), 255);
  EXPECT_EQ(at(780, 360), 0);
  // Three quarters of the turn pass the left half and the top and stop at the right. At x 780, y
  // 330 is above the centre line and filled, while y 390 is in the last quarter and stays empty.
  image->set_fill_amount(0.75f);  // and the top-right quarter
  EXPECT_EQ(at(780, 330), 255);
  EXPECT_EQ(at(780, 390), 0);
}

TEST_F(Ui, ImageWithASpriteDrawsItAndPreservesItsAspect) {
  Object& c = canvas();
  auto tex = engine::Texture::create(2, 1);
  tex->fill({255, 0, 0, 255});
  auto& image = rect("Pic", c, {0, 0}, {200, 200}).add_component<Image>();
  // The texture is 2 x 1, but without the aspect setting it is stretched over the whole square, x
  // 540..740 and y 260..460, so the point at y 270 is red.
  image.set_sprite(engine::Sprite::whole(tex));
  image.set_color({1, 1, 1, 1});
  auto frame = render->capture();
  EXPECT_EQ(frame->pixel(545, 270)[0], 255);
  // Keeping 2:1 within a width of 200 leaves a strip at y 310..410. The old probe at 270 now falls
  // above it, and the one at 320 inside it.
  image.set_preserve_aspect(true);  // 200 x 100, centred
  game.step();
  frame = render->capture();
  EXPECT_EQ(frame->pixel(545, 270)[0], 0);
  EXPECT_EQ(frame->pixel(545, 320)[0], 255);
}

TEST_F(Ui, StateDumpEntriesOfImagesAndTexts) {
  Object& c = canvas();
  auto& image = rect("I", c, {0, 0}, {10, 10}).add_component<Image>();
  // 0.5 and 0.25 are exact in binary, so the dumped floats can be compared with == against the
  // JSON literals.
  image.set_color({1, 0, 0, 0.5f});
  image.set_fill_amount(0.25f);
  nlohmann::json out;
  image.write_state(out);
  EXPECT_EQ(out,
            (nlohmann::json{{"color", {1, 0, 0, 0.5}}, {"sprite", nullptr}, {"fillAmount", 0.25}}));
  auto& text = rect("T", c, {0, 0}, {10, 10}).add_component<engine::Text>();
  text.set_text("99%");
  nlohmann::json t;
  text.write_state(t);
  // The whole object is compared, so an extra key in a text's dump would fail this as well as a
  // wrong text.
  EXPECT_EQ(t, (nlohmann::json{{"text", "99%"}}));
}

TEST_F(Ui, TextIsDrawnInItsColourAlignedAndCached) {
  Object& c = canvas();
  auto& text = rect("T", c, {0, 0}, {600, 200}).add_component<engine::Text>();
  text.set_text("Hello robot");
  text.set_font_size(48);
  text.set_color({1, 1, 0, 1});
  text.set_alignment(engine::TextAnchor::UpperLeft);
  auto frame = render->capture();
  // Some yellow pixels in the top-left of the rectangle (340..940 x 260..460), none on the right.
  int left = 0, right = 0;
  for (int y = 260; y < 330; ++y)
    for (int x = 340; x < 940; ++x) {
      const auto p = frame->pixel(x, y);
      // The thresholds leave out the blended pixels at the edges of the letters. The conditional
      // picks which counter to raise: left or right of the rectangle's middle at 640.
      if (p[0] > 200 && p[1] > 200 && p[2] < 60) (x < 640 ? left : right)++;
    }
  EXPECT_GT(left, 100);
  EXPECT_EQ(right, 0);
  // The count is taken after the first capture has drawn the text. Three more frames with nothing
  // changed must leave it alone, and a new text must add exactly one.
  const std::size_t renders = ui->text_renderer().renders();
  for (int i = 0; i < 3; ++i) {
    game.step();
    render->capture();
  }
  EXPECT_EQ(ui->text_renderer().renders(), renders);
  text.set_text("Changed");
  game.step();
  render->capture();
  EXPECT_EQ(ui->text_renderer().renders(), renders + 1);
}

// 10^6 characters took minutes to measure; at run time a text is cut at the limit, once said.
TEST_F(Ui, ATextLongerThanTheLimitIsCutAtRunTimeWithOneWarning) {
  Object& c = canvas();
  auto& text = rect("T", c, {0, 0}, {600, 200}).add_component<engine::Text>();
  text.set_text(std::string(1000000, 'a'));
  EXPECT_EQ(text.text(), std::string(engine::kMaxTextLength, 'a'));
  ASSERT_EQ(game.log().lines().size(), 1u);
  EXPECT_EQ(game.log().lines()[0], "Text on /Canvas/T: a text of 1000000 characters cut to 2000");
  // The cut text must still go through layout and drawing, not just be stored.
  game.step();
  EXPECT_TRUE(render->capture());

  // Characters, not bytes: two-byte letters are kept whole.
  std::string accents;
  // 2500 letters of two bytes make 5000 bytes; the cut at 2000 letters leaves 4000. A cut counted
  // in bytes would keep only 1000 letters.
  for (int i = 0; i < 2500; ++i) accents += "\xc3\xa9";
  text.set_text(accents);
  EXPECT_EQ(text.text(), accents.substr(0, 2 * engine::kMaxTextLength));
  // A text of exactly the limit is not too long and must add no warning, so the count stays at 2:
  // one for the million characters and one for the accents.
  text.set_text(std::string(engine::kMaxTextLength, 'b'));
  const auto& lines = game.log().lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("Text on", 0) == 0; }),
            2);
}

TEST_F(Ui, LongTextsWrapToTheRectangleWidth) {
  engine::TextRequest r;
  r.text = "Tap the parts and drag them onto the robot";
  r.pixel_size = 30;
  // Rendered before wrap_width is set, this gives the height of a single line to measure the
  // wrapped text against.
  auto one_line = ui->text_renderer().render(r);
  r.wrap_width = 200;
  auto wrapped = ui->text_renderer().render(r);
  EXPECT_LE(wrapped->width(), 200);
  EXPECT_GT(wrapped->height(), 2 * one_line->height());
}

TEST_F(Ui, MissingFontIsAnAssetErrorNamingTheFile) {
  // The message matters, not only the type, so the exception is caught by hand; FAIL covers a load
  // that throws nothing.
  try {
    game.assets().load("font", "fonts/Missing.ttf");
    FAIL() << "no error";
  } catch (const engine::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("fonts/Missing.ttf: file not found"), std::string::npos);
  }
  try {
    // This file is there but is no font, so the error has to be about its format rather than a
    // missing file.
    game.assets().load("font", "art/coin.svg");
    FAIL() << "no error";
  } catch (const engine::AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("art/coin.svg: not a TrueType"), std::string::npos);
  }
}

TEST_F(Ui, RawImageDrawsItsTexture) {
  Object& c = canvas();
  auto tex = engine::Texture::create(4, 4);
  tex->fill({0, 255, 0, 255});
  rect("Pic", c, {0, 0}, {100, 100}).add_component<engine::RawImage>().set_texture(tex);
  EXPECT_EQ(render->capture()->pixel(640, 360)[1], 255);
}

}  // namespace
