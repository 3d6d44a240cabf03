// Toasts: timing (2 s short, 3.5 s long, one after another), drawing and the state dump.
#include "engine/ui/Toasts.h"
#include <nlohmann/json.hpp>

#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Toasts;
using Ui = test::UiGame;

TEST_F(Ui, ShortAndLongToastsShowOneAfterAnother) {
  auto* toasts = game.subsystem<Toasts>();
  ASSERT_TRUE(toasts);
  game.advance(1.0);
  toasts->show("Not Enough Coin", false);
  // Asked for while the first is up, so it has to wait its turn: the first runs from 1.0 to 3.0 s,
  // this one from 3.0 to 6.5.
  toasts->show("Sorry,No Video Available", true);
  ASSERT_TRUE(toasts->current());
  EXPECT_EQ(toasts->current()->text, "Not Enough Coin");
  // The clock is now at 2.9 s, just short of the first toast's end; the next advance takes it to
  // 3.1.
  game.advance(1.9);
  EXPECT_EQ(toasts->current()->text, "Not Enough Coin");
  game.advance(0.2);
  EXPECT_EQ(toasts->current()->text, "Sorry,No Video Available");
  game.advance(3.3);  // 6.4 s: the long one started at 3.0
  EXPECT_TRUE(toasts->current());
  game.advance(0.2);
  EXPECT_FALSE(toasts->current());

  // Both toasts are over by now, yet the dump still lists them, in the order they were shown.
  nlohmann::json state;
  toasts->write_state(state);
  ASSERT_EQ(state["toasts"].size(), 2u);
  EXPECT_EQ(state["toasts"][0]["text"], "Not Enough Coin");
  EXPECT_EQ(state["toasts"][0]["long"], false);
  EXPECT_NEAR(state["toasts"][0]["at"].get<double>(), 1.0, 1e-9);
  EXPECT_EQ(state["toasts"][1]["long"], true);
}

TEST_F(Ui, AToastIsDrawnAsALightTextOnADarkPillAtTheTopCentre) {
  game.world()
      .create("Main Camera")
      .add_component<engine::Camera>()
      .set_background_color({1, 1, 1, 1});
  // The white background set above makes the dark pill countable and any stray drawing visible.
  game.subsystem<Toasts>()->show("Not Enough Coin", false);
  game.advance(0.5);
  auto frame = render->capture();
  int dark = 0, light_inside = 0;
  for (int y = 14; y < 64; ++y)
    for (int x = 540; x < 740; ++x) {
      const auto p = frame->pixel(x, y);
      if (p[0] < 60) ++dark;
    }
  // This box is 20 pixels narrower at the sides and 10 at top and bottom than the one above, so
  // light pixels found here are letters and not the background around the pill.
  for (int y = 24; y < 54; ++y)
    for (int x = 560; x < 720; ++x)
      if (frame->pixel(x, y)[0] > 200) ++light_inside;
  EXPECT_GT(dark, 4000);
  EXPECT_GT(light_inside, 100);
  // Short texts keep a short pill, and the rest of the screen is untouched: the corners (back
  // button, coin plate), the middle and the bottom.
  for (const auto& [x, y] :
       {std::pair{420, 40}, {860, 40}, {100, 100}, {1180, 60}, {640, 360}, {640, 600}})
    EXPECT_EQ(frame->pixel(x, y)[0], 255) << x << "," << y;
  // 2.5 s after it was shown the short toast is gone, and a point within the box counted above is
  // white again.
  game.advance(2.0);
  EXPECT_EQ(render->capture()->pixel(600, 40)[0], 255);
}

TEST_F(Ui, ALongToastWrapsBeforeItReachesTheCornerButtons) {
  game.world()
      .create("Main Camera")
      .add_component<engine::Camera>()
      .set_background_color({1, 1, 1, 1});
  game.subsystem<Toasts>()->show(
      "Picture saved in ~/Pictures/Robot Workshop, where a grown-up can find it later", true);
  game.advance(0.5);
  auto frame = render->capture();
  int dark_rows = 0;
  // Adds 1 for each dark pixel down the middle column. Rows where a light letter crosses it are
  // not counted, so the pill is at least this tall.
  for (int y = 0; y < 200; ++y) dark_rows += frame->pixel(640, y)[0] < 60;
  EXPECT_GT(dark_rows, 70) << "two lines or more";
  for (int y = 0; y < 200; y += 4) {
    // Both columns are 390 pixels from the centre at 640; staying white, they show that the pill
    // did not grow out to them on either side.
    EXPECT_EQ(frame->pixel(250, y)[0], 255) << y;
    EXPECT_EQ(frame->pixel(1030, y)[0], 255) << y;
  }
  EXPECT_EQ(frame->pixel(640, 300)[0], 255) << "the middle of the screen stays clear";
}

}  // namespace
