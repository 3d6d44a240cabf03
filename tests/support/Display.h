// Whether a test may expect a window: a display, or an SDL video driver chosen for the process
// (ctest chooses SDL's "dummy" driver for every test). Where a window is expected and none opens,
// the window backend is broken and the test fails; only a hand run on a machine with neither has
// no window to open, and a test of windows skips there, saying so.
#pragma once

#include <stdlib.h>

#include <string>

namespace test {

// Empty when a window is expected; otherwise why there is none, for the skip message.
inline std::string why_no_window() {
  if (getenv("SDL_VIDEODRIVER") || getenv("DISPLAY") || getenv("WAYLAND_DISPLAY")) return {};
  return "no display and no SDL_VIDEODRIVER here, so no window can be opened (ctest sets the "
         "dummy driver)";
}

}  // namespace test
