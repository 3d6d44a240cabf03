// A headless game with input, render and UI installed, helpers that build canvases and UI
// objects in code, and pointer gestures at screen points.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Game.h"
#include "engine/input/Input.h"
#include "engine/input/Install.h"
#include "engine/render/Camera.h"
#include "engine/render/Install.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Install.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/LogLines.h"

namespace test {

struct UiGame : ::testing::Test {
  // Declared before the pointers below because it owns what they point to. Being a member, it
  // gives each test a fresh world, log and subsystems.
  engine::Game game{engine::GameOptions{
      .headless = true, .seed = 1, .asset_root = std::string(RW_SOURCE_DIR) + "/assets"}};
  engine::Input* input = nullptr;
  engine::RenderSystem* render = nullptr;
  engine::UiSystem* ui = nullptr;

  // Fills the three pointers, which are null until this has run. A derived fixture that overrides
  // it must call this one first, as building objects and queuing input depend on it.
  void SetUp() override {
    game.log().set_stderr(false);
    engine::install_input(game);
    render = &engine::install_render(game, true);
    engine::install_ui(game);
    input = game.subsystem<engine::Input>();
    ui = game.subsystem<engine::UiSystem>();
  }

  engine::Object& canvas(const std::string& name = "Canvas", int sorting_order = 0) {
    engine::Object& o = game.world().create(name);
    o.add_component<engine::Canvas>().set_sorting_order(sorting_order);
    return o;
  }

  // A UI object with its anchors at one point of the parent, centred there plus `at`.
  engine::Object& rect(const std::string& name, engine::Object& parent, engine::Vec2 at,
                       engine::Vec2 size, engine::Vec2 anchor = {0.5f, 0.5f}) {
    engine::Object& o = game.world().create(name, &parent);
    auto& r = o.add_component<engine::RectTransform>();
    // With both anchors at one point the parent's size adds nothing, so the size delta is the
    // whole size. A test that wants stretching moves the anchors apart afterwards.
    r.set_anchor_min(anchor);
    r.set_anchor_max(anchor);
    r.set_anchored_position(at);
    r.set_size_delta(size);
    return o;
  }

  engine::Button& button(const std::string& name, engine::Object& parent, engine::Vec2 at,
                         engine::Vec2 size = {200, 80}) {
    engine::Object& o = rect(name, parent, at, size);
    // The button needs something drawn on its object: pointer hits and the pressed tint both show
    // through this image.
    o.add_component<engine::Image>();
    return o.add_component<engine::Button>();
  }

  // Queued input takes effect in a step, so each gesture runs one frame before it returns and the
  // caller can check results at once. A tap therefore spans two frames.
  void down(engine::Vec2 p) {
    input->queue_pointer_down(p);
    game.step();
  }
  void move(engine::Vec2 p) {
    input->queue_pointer_move(p);
    game.step();
  }
  void up(engine::Vec2 p) {
    input->queue_pointer_up(p);
    game.step();
  }
  void tap(engine::Vec2 p) {
    down(p);
    up(p);
  }
  bool logged(const std::string& text) { return count_lines(game.log(), text) > 0; }
};

}  // namespace test
