// Button clicks: down and up inside while enabled and interactable; listeners added and removed
// at run time; the scene data's onClick event; the pressed tint.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/SceneEvent.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Button;
using engine::Vec2;

using Ui = test::UiGame;

// A canvas of 1280 x 720 reference units on a 1280 x 720 screen: units are pixels, y flips.
constexpr Vec2 kCentre{640, 360};
// In screen pixels, 240 below the centre.
constexpr Vec2 kOutside{640, 600};

struct ClickCase {
  std::string name;
  // Runs after the counting listener is added; null leaves the button as built.
  std::function<void(Button&)> setup;
  Vec2 down_at;
  Vec2 up_at;
  int clicks;
};

class Clicks : public Ui, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(Clicks, FollowTheRules) {
  engine::Object& c = canvas();
  Button& b = button("Play", c, {0, 0});
  int clicks = 0;
  b.add_listener([&] { ++clicks; });
  // The check is needed because calling an empty std::function throws.
  if (GetParam().setup) GetParam().setup(b);
  down(GetParam().down_at);
  up(GetParam().up_at);
  EXPECT_EQ(clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Clicks,
    ::testing::Values(ClickCase{"DownAndUpInside", nullptr, kCentre, kCentre, 1},
                      ClickCase{"UpAtTheEdgeIsInside", nullptr, kCentre, {739, 399}, 1},
                      ClickCase{"UpOutside", nullptr, kCentre, kOutside, 0},
                      ClickCase{"DownOutsideUpInside", nullptr, kOutside, kCentre, 0},
                      ClickCase{"NotInteractable", [](Button& b) { b.set_interactable(false); },
                                kCentre, kCentre, 0},
                      ClickCase{"Disabled", [](Button& b) { b.set_enabled(false); }, kCentre,
                                kCentre, 0},
                      ClickCase{"ObjectInactive", [](Button& b) { b.object().set_active(false); },
                                kCentre, kCentre, 0},
                      ClickCase{"ListenersRemoved", [](Button& b) { b.remove_all_listeners(); },
                                kCentre, kCentre, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(Ui, RemovedListenerIsNotCalledOthersStay) {
  engine::Object& c = canvas();
  Button& b = button("Play", c, {0, 0});
  std::string calls;
  const engine::ListenerToken a = b.add_listener([&] { calls += "a"; });
  b.add_listener([&] { calls += "b"; });
  tap(kCentre);
  b.remove_listener(a);
  tap(kCentre);
  // The first tap adds "ab" and the second only "b".
  EXPECT_EQ(calls, "abb");
  EXPECT_EQ(b.listener_count(), 1u);
}

TEST_F(Ui, ListenerRemovingAnotherDuringAClickStopsIt) {
  engine::Object& c = canvas();
  Button& b = button("Play", c, {0, 0});
  std::string calls;
  // Declared ahead of the first listener, which captures it by reference. The real token is stored
  // below, before the tap, so the listener removes the right one.
  engine::ListenerToken second = 0;
  b.add_listener([&] {
    calls += "a";
    // Removal has to count within the click already being delivered; walking a plain copy of the
    // list would still call the second listener.
    b.remove_listener(second);
  });
  second = b.add_listener([&] { calls += "b"; });
  tap(kCentre);
  EXPECT_EQ(calls, "a");
}

// An operation for the scene event to call.
struct Counter : engine::Component {
  int32_t hits = 0;
  // Adds its argument rather than counting calls, so a total of 3 shows that the bound value
  // arrived and that the call ran once.
  void Hit(int32_t n) { hits += n; }
};

TEST_F(Ui, ClickRunsTheSceneEventBeforeRuntimeListeners) {
  // The binding below refers to the component and operation by name, so they are registered first.
  game.types().add<Counter>("Counter").op("Hit", &Counter::Hit);
  engine::Object& c = canvas();
  Button& b = button("Play", c, {0, 0});
  auto& counter = game.world().create("Score").add_component<Counter>();
  b.on_click().bindings.push_back({&counter.object(), "Counter", "Hit", engine::Value(int32_t{3})});
  // The start value tells the failures apart: -1 means the listener never ran, 0 that it ran
  // before the scene event.
  int seen = -1;
  b.add_listener([&] { seen = counter.hits; });
  tap(kCentre);
  EXPECT_EQ(counter.hits, 3);
  EXPECT_EQ(seen, 3);
}

TEST_F(Ui, AFailingListenerIsLoggedAndTheNextStillRuns) {
  engine::Object& c = canvas();
  Button& b = button("Play", c, {0, 0});
  bool second = false;
  b.add_listener([] { throw std::runtime_error("boom"); });
  b.add_listener([&] { second = true; });
  // The exception must not escape from the tap, or the test would end here.
  tap(kCentre);
  EXPECT_TRUE(second);
  EXPECT_TRUE(logged("boom"));
}

TEST_F(Ui, PressedButtonIsTintedWhileThePointerIsOnIt) {
  engine::Object& c = canvas();
  Button& b = button("Play", c, {0, 0});
  EXPECT_EQ(b.tint(), (engine::Color{1, 1, 1, 1}));
  down(kCentre);
  const engine::Color pressed = b.tint();
  EXPECT_LT(pressed.r, 1);
  // 0.78 of full white is 0.78 * 255 = 198.9, which rounds to 199.
  EXPECT_EQ(render->capture()->pixel(640, 360)[0], 199);  // white image at 0.78
  // The finger is still down: leaving the button is enough to clear the tint, without a release.
  move(kOutside);
  EXPECT_EQ(b.tint(), (engine::Color{1, 1, 1, 1}));
  up(kOutside);
  b.set_interactable(false);
  // The non-interactable look differs in alpha, while the pressed one is checked through its red
  // channel.
  EXPECT_LT(b.tint().a, 1);
}

TEST_F(Ui, StateDumpEntryIsInteractable) {
  engine::Object& c = canvas();
  Button& b = button("Play", c, {0, 0});
  b.set_interactable(false);
  nlohmann::json out;
  b.write_state(out);
  // Compares the whole object, so an extra key in the dump fails as well as a wrong value.
  EXPECT_EQ(out, (nlohmann::json{{"interactable", false}}));
}

}  // namespace
