// The screens the end-to-end tests keep for a person to look at, all in <build>/e2e-screens, and
// the one check that such a screen was really drawn (not missing, not one flat colour). A screen
// comes from the game in the test's process (write_screen) or from the binary's --screenshot.
//
//   ASSERT_TRUE(test::write_screen(game, "armor_1_start.png"));
//   EXPECT_TRUE(test::drawn_screen(png));
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Game.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/StateQuery.h"

namespace test {

// A full-screen cover or fade may fill the frame with one colour on purpose.
enum class Screen { Drawn, MayBeFlat };

// Fewer colours than this in a sample of the pixels is a blank screen.
inline constexpr std::size_t kDrawnColours = 20;

inline std::filesystem::path screens_dir() {
  const auto dir = std::filesystem::path(RW_BINARY_DIR) / "e2e-screens";
  std::filesystem::create_directories(dir);
  return dir;
}

inline ::testing::AssertionResult drawn_screen(const std::filesystem::path& png,
                                               Screen expect = Screen::Drawn) {
  if (!std::filesystem::is_regular_file(png))
    return ::testing::AssertionFailure() << png << " was not written";
  if (expect == Screen::MayBeFlat) return ::testing::AssertionSuccess();
  const std::size_t colours = colours_in(png);
  if (colours <= kDrawnColours)
    return ::testing::AssertionFailure()
           << png << " looks blank: " << colours << " colours in its sample";
  return ::testing::AssertionSuccess();
}

// The game's current frame as screens_dir()/`file`, checked as drawn_screen does.
inline ::testing::AssertionResult write_screen(engine::Game& game, const std::string& file,
                                               Screen expect = Screen::Drawn) {
  const std::filesystem::path png = screens_dir() / file;
  std::filesystem::remove(png);  // a screen left by an earlier run must not pass for this one
  auto* render = game.subsystem<engine::RenderSystem>();
  if (!render) return ::testing::AssertionFailure() << "no RenderSystem to write " << png;
  if (!render->write_png(png)) return ::testing::AssertionFailure() << "cannot write " << png;
  return drawn_screen(png, expect);
}

}  // namespace test
