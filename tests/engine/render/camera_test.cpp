// The main camera: which object it is, and the mapping between screen pixels (top-left origin,
// y down) and world units (y up).
#include <cmath>

#include "tests/engine/render/RenderFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/Near.h"

namespace {

using Render = test::RenderGame;

using engine::Camera;
using engine::Vec2;
using engine::Vec3;

TEST_F(Render, MainIsTheEnabledCameraOnTheActiveMainCameraObject) {
  EXPECT_EQ(Camera::main(game), nullptr);
  // An enabled camera is not enough by itself: this one sits on an object called "Other" and must
  // not be picked up.
  game.world().create("Other").add_component<Camera>();
  EXPECT_EQ(Camera::main(game), nullptr);
  Camera& main = camera();
  EXPECT_EQ(Camera::main(game), &main);
  main.set_enabled(false);
  EXPECT_EQ(Camera::main(game), nullptr);
  main.set_enabled(true);
  // The component was enabled again just above, so a null result here can come only from the
  // inactive object.
  main.object().set_active(false);
  EXPECT_EQ(Camera::main(game), nullptr);
}

TEST_F(Render, ScreenCentreAndCornersMapToTheView) {
  // The size is half the height of the view in world units: 720 / (2 * 3.6) = 100 pixels per unit.
  Camera& c = camera({2, -1, -10}, 3.6f);  // 100 pixels per unit on 1280 x 720
  EXPECT_FLOAT_EQ(c.pixels_per_unit(), 100);
  const Vec3 centre = c.screen_to_world({640, 360});
  EXPECT_FLOAT_EQ(centre.x, 2);
  EXPECT_FLOAT_EQ(centre.y, -1);
  EXPECT_FLOAT_EQ(centre.z, 0);
  const Vec3 top_left = c.screen_to_world({0, 0});
  // The corner is 640 pixels left of the centre and 360 above it, which is 6.4 and 3.6 units; y is
  // added because world y points up.
  EXPECT_FLOAT_EQ(top_left.x, 2 - 6.4f);
  EXPECT_FLOAT_EQ(top_left.y, -1 + 3.6f);
  // One unit right of the camera gives 640 + 100 = 740, one unit below it gives 360 + 100 = 460.
  // The z of 7 has no effect.
  const Vec2 p = c.world_to_screen({3, -2, 7});
  EXPECT_FLOAT_EQ(p.x, 740);
  EXPECT_FLOAT_EQ(p.y, 460);
}

struct View {
  Vec3 at;
  float size;
};

class CameraRoundTrip : public test::RenderGame, public ::testing::WithParamInterface<View> {};

TEST_P(CameraRoundTrip, ScreenToWorldAndBack) {
  Camera& c = camera(GetParam().at, GetParam().size);
  for (Vec2 px : {Vec2{0, 0}, Vec2{1280, 720}, Vec2{17.5f, 603.25f}, Vec2{640, 1}}) {
    const Vec2 back = c.world_to_screen(c.screen_to_world(px));
    EXPECT_TRUE(test::near(back, px, 0.01));  // a hundredth of a pixel
  }
  // These points have z = 0 because screen_to_world gives back points on that plane; only x and y
  // are compared.
  for (Vec3 w : {Vec3{0, 0, 0}, Vec3{-3.5f, 2.25f, 0}, Vec3{100, -40, 0}}) {
    const Vec3 back = c.screen_to_world(c.world_to_screen(w));
    // Points far off screen are many thousand pixels out: allow for float precision there.
    EXPECT_NEAR(back.x, w.x, 1e-3 + 1e-6 * std::abs(w.x - GetParam().at.x) * c.pixels_per_unit());
    // The tolerance grows with the distance in pixels. With the camera at y 40 and size 0.5 there
    // are 720 pixels per unit, so y = -40 lies 57600 pixels away and may be off by about 0.059.
    EXPECT_NEAR(back.y, w.y, 1e-3 + 1e-6 * std::abs(w.y - GetParam().at.y) * c.pixels_per_unit());
  }
}

INSTANTIATE_TEST_SUITE_P(Views, CameraRoundTrip,
                         ::testing::Values(View{{0, 0, -10}, 5}, View{{12.5f, -3, -10}, 3.6f},
                                           View{{-100, 40, 0}, 0.5f}, View{{0, 0, -10}, 50}),
                         [](const auto& info) {
                           // The suffix is built from the view's numbers, so views must differ in
                           // x, y or size to get distinct test names.
                           const View& v = info.param;
                           return "At" + test::number_name(v.at.x) + "x" +
                                  test::number_name(v.at.y) + "Size" + test::number_name(v.size);
                         });

}  // namespace
