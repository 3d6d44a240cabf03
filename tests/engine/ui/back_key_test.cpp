// The back key (Escape) clicks the scene's back button, once, and only while a finger could tap
// it: not when it is hidden, disabled, not interactable or covered by a popup, and never a
// button that is not marked for it.
#include <functional>
#include <string>

#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Button;

struct BackKeyCase {
  std::string name;
  std::function<void(test::UiGame&, Button& back)> setup;
  int clicks;
};

class BackKey : public test::UiGame, public ::testing::WithParamInterface<BackKeyCase> {
 protected:
  void press_back() {
    input->queue_key_down(engine::kKeyBack);
    game.step();
    input->queue_key_up(engine::kKeyBack);
    game.step();
  }
};

TEST_P(BackKey, ClicksTheBackButtonOnlyWhenATapCouldReachIt) {
  engine::Object& c = canvas();
  // A plain button first in the hierarchy: the key must pass it by.
  Button& play = button("Play", c, {0, 200});
  Button& back = button("BackButton", c, {-500, 300}, {100, 100});
  back.set_back_key(true);
  int back_clicks = 0, play_clicks = 0;
  back.add_listener([&] { ++back_clicks; });
  play.add_listener([&] { ++play_clicks; });
  if (GetParam().setup) GetParam().setup(*this, back);
  game.step();
  press_back();
  EXPECT_EQ(back_clicks, GetParam().clicks);
  EXPECT_EQ(play_clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackKey,
    ::testing::Values(
        BackKeyCase{"Shown", nullptr, 1},
        BackKeyCase{"NotMarked", [](test::UiGame&, Button& b) { b.set_back_key(false); }, 0},
        BackKeyCase{"Hidden", [](test::UiGame&, Button& b) { b.object().set_active(false); }, 0},
        BackKeyCase{"Disabled", [](test::UiGame&, Button& b) { b.set_enabled(false); }, 0},
        BackKeyCase{"NotInteractable", [](test::UiGame&, Button& b) { b.set_interactable(false); },
                    0},
        BackKeyCase{"UnderAPopup",
                    [](test::UiGame& g, Button&) {
                      engine::Object& popup = g.canvas("Popup", 5);
                      g.rect("Dim", popup, {0, 0}, {1280, 720}).add_component<engine::Image>();
                    },
                    0},
        BackKeyCase{
            "WithALabelOnIt",
            [](test::UiGame& g, Button& b) {
              g.rect("Label", b.object(), {0, 0}, {100, 100}).add_component<engine::Image>();
            },
            1}),
    [](const auto& info) { return info.param.name; });

TEST_F(BackKey, HeldDownItClicksOnceAndTheNextPressClicksAgain) {
  engine::Object& c = canvas();
  Button& back = button("BackButton", c, {0, 0});
  back.set_back_key(true);
  int clicks = 0;
  back.add_listener([&] { ++clicks; });
  game.step();
  input->queue_key_down(engine::kKeyBack);
  for (int i = 0; i < 10; ++i) game.step();
  EXPECT_EQ(clicks, 1);
  input->queue_key_up(engine::kKeyBack);
  game.step();
  press_back();
  EXPECT_EQ(clicks, 2);
}

}  // namespace
