// Toasts: timing (2 s short, 3.5 s long, one after another), drawing and the state dump.
#include "engine/ui/Toasts.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Toasts;
using Ui = test::UiGame;

TEST_F(Ui, ShortAndLongToastsShowOneAfterAnother) {
  auto* toasts = game.subsystem<Toasts>();
  ASSERT_TRUE(toasts);
  game.advance(1.0);
  toasts->show("Not Enough Coin", false);
  toasts->show("Sorry,No Video Available", true);
  ASSERT_TRUE(toasts->current());
  EXPECT_EQ(toasts->current()->text, "Not Enough Coin");
  game.advance(1.9);
  EXPECT_EQ(toasts->current()->text, "Not Enough Coin");
  game.advance(0.2);
  EXPECT_EQ(toasts->current()->text, "Sorry,No Video Available");
  game.advance(3.3);  // 6.4 s: the long one started at 3.0
  EXPECT_TRUE(toasts->current());
  game.advance(0.2);
  EXPECT_FALSE(toasts->current());

  nlohmann::json state;
  toasts->write_state(state);
  ASSERT_EQ(state["toasts"].size(), 2u);
  EXPECT_EQ(state["toasts"][0]["text"], "Not Enough Coin");
  EXPECT_EQ(state["toasts"][0]["long"], false);
  EXPECT_NEAR(state["toasts"][0]["at"].get<double>(), 1.0, 1e-9);
  EXPECT_EQ(state["toasts"][1]["long"], true);
}

TEST_F(Ui, AToastIsDrawnAsALightTextOnADarkPillAtTheBottom) {
  game.world()
      .create("Main Camera")
      .add_component<engine::Camera>()
      .set_background_color({1, 1, 1, 1});
  game.subsystem<Toasts>()->show("Not Enough Coin", false);
  game.advance(0.5);
  auto frame = render->capture();
  int dark = 0, light_inside = 0;
  for (int y = 560; y < 640; ++y)
    for (int x = 500; x < 780; ++x) {
      const auto p = frame->pixel(x, y);
      if (p[0] < 60) ++dark;
    }
  for (int y = 580; y < 620; ++y)
    for (int x = 560; x < 720; ++x)
      if (frame->pixel(x, y)[0] > 200) ++light_inside;
  EXPECT_GT(dark, 5000);
  EXPECT_GT(light_inside, 100);
  EXPECT_EQ(frame->pixel(640, 100)[0], 255);  // the rest of the screen is untouched
  game.advance(2.0);
  EXPECT_EQ(render->capture()->pixel(520, 600)[0], 255);
}

}  // namespace
