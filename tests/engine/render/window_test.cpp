// The window backend (under SDL's dummy video driver in ctest, a real window under a display):
// a frame that repeats the last one is not drawn again, any change is, a lost window asks for a
// redraw, and captures stay right across skipped frames. On a display whose OpenGL would run on
// the CPU the window takes SDL's software renderer.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <memory>
#include <string>

#include "engine/render/WindowBackend.h"
#include "tests/support/Display.h"
#include "tests/support/EnvOverride.h"

namespace {

// Null with the reason in `error` when no window opens.
std::unique_ptr<engine::WindowBackend> open_window(std::string& error) {
  try {
    return std::make_unique<engine::WindowBackend>(64, 32, "window test");
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

void draw(engine::WindowBackend& w, const engine::Texture& t, float x,
          engine::Color tint = {1, 1, 1, 1}) {
  w.begin_frame({0, 0, 0, 1});
  engine::Painter& painter = w;  // the defaults of the call are on the interface
  painter.draw_texture(t, {0, 0, 8, 8}, {x, 4, 8, 8}, tint);
  w.end_frame();
}

TEST(WindowBackend, AFrameThatRepeatsTheLastShownOneIsSkipped) {
  std::string error;
  auto window = open_window(error);
  if (!window && !test::why_no_window().empty()) GTEST_SKIP() << test::why_no_window();
  ASSERT_NE(window, nullptr) << "no window opened: " << error;
  auto red = engine::Texture::create(8, 8);
  red->fill({255, 0, 0, 255});
  draw(*window, *red, 4);
  draw(*window, *red, 4);
  draw(*window, *red, 4);
  EXPECT_EQ(window->frames_shown(), 1);
  EXPECT_EQ(window->frames_skipped(), 2);
  EXPECT_EQ(window->read_pixels()->pixel(6, 6)[0], 255);

  draw(*window, *red, 20);  // moved
  EXPECT_EQ(window->frames_shown(), 2);
  red->fill({0, 0, 255, 255});  // same call, new pixels
  draw(*window, *red, 20);
  EXPECT_EQ(window->frames_shown(), 3);
  EXPECT_EQ(window->read_pixels()->pixel(22, 6)[2], 255);
  EXPECT_EQ(window->read_pixels()->pixel(6, 6)[0], 0);

  window->redraw_next_frame();  // the window lost its contents
  draw(*window, *red, 20);
  EXPECT_EQ(window->frames_shown(), 4);
  draw(*window, *red, 20);
  EXPECT_EQ(window->frames_shown(), 4);
}

TEST(WindowBackend, ATintThatChangesNoDrawnPixelIsNoNewFrame) {
  std::string error;
  auto window = open_window(error);
  if (!window && !test::why_no_window().empty()) GTEST_SKIP() << test::why_no_window();
  ASSERT_NE(window, nullptr) << "no window opened: " << error;
  const auto red = engine::Texture::create(8, 8);
  red->fill({255, 0, 0, 255});
  draw(*window, *red, 4);
  // A fade that runs on past full opacity, and a step smaller than 1/255, draw the same.
  draw(*window, *red, 4, {1, 1, 1, 1.7f});
  draw(*window, *red, 4, {1, 1, 1, 40.0f});
  draw(*window, *red, 4, {1, 1, 1, 1 - 0.3f / 255});
  EXPECT_EQ(window->frames_shown(), 1);
  draw(*window, *red, 4, {1, 1, 1, 0.5f});
  EXPECT_EQ(window->frames_shown(), 2);
  draw(*window, *red, 4, {1, 1, 1, 0.5f + 0.2f / 255});
  EXPECT_EQ(window->frames_shown(), 2);
  draw(*window, *red, 4, {1, 1, 1, 0.5f + 1.0f / 255});
  EXPECT_EQ(window->frames_shown(), 3);
}

TEST(WindowBackend, CpuOnlyOpenGlTakesSdlsSoftwareRenderer) {
  std::string error;
  std::unique_ptr<engine::WindowBackend> window;
  {
    test::EnvOverride cpu_only("LIBGL_ALWAYS_SOFTWARE", "1");
    window = open_window(error);
  }
  if (!window && !test::why_no_window().empty()) GTEST_SKIP() << test::why_no_window();
  ASSERT_NE(window, nullptr) << "no window opened: " << error;
  EXPECT_FALSE(window->accelerated());
  EXPECT_EQ(window->renderer_choice(),
            "Window renderer: software (OpenGL on this display would run on the CPU)");
}

}  // namespace
