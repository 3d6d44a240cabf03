// SDL event translation and frame pacing for window mode. Frames last what the real clock says
// (capped, so a stall does not teleport everything); the loop sleeps off what is left of a
// 60 Hz frame when the renderer does not wait for vertical sync itself.
#include "app/WindowLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/ScriptPlayer.h"
#include "engine/core/Game.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace app {

namespace {

// A frame longer than this (a debugger pause, a dragged window) counts as this long.
constexpr double kMaxFrame = 0.25;
constexpr double kTargetFrame = 1.0 / 60.0;

engine::Vec2 at(int x, int y) {
  return {static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace

void handle_event(const SDL_Event& e, engine::Game& game, engine::Input& input,
                  engine::RenderSystem& render) {
  switch (e.type) {
    case SDL_QUIT:
      game.request_quit();
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) input.queue_pointer_down(at(e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) input.queue_pointer_up(at(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      input.queue_pointer_move(at(e.motion.x, e.motion.y));
      break;
    case SDL_KEYDOWN:
      // F11 is the desktop's own key for a full screen; the game never sees it.
      if (e.key.keysym.sym == SDLK_F11) {
        if (!e.key.repeat) render.backend().toggle_fullscreen();
        break;
      }
      // Ctrl+Q quits, as desktop programs do: a full screen has no close button, and the back
      // key belongs to the game (it opens the menu's rate-us panel).
      if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL) != 0) {
        game.request_quit();
        break;
      }
      // Held keys repeat; the game sees one press.
      if (!e.key.repeat) input.queue_key_down(e.key.keysym.sym);
      break;
    case SDL_KEYUP:
      input.queue_key_up(e.key.keysym.sym);
      break;
    case SDL_WINDOWEVENT:
      // Unchanged frames are not drawn again, so a window that lost its contents asks for one.
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
        render.backend().redraw_next_frame();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.set_focus(false);
      // Minimising is going to the background even where the window manager keeps the focus.
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && input.focused()) input.set_focus(false);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.set_focus(true);
      break;
    default:
      break;
  }
}

void handle_event(const SDL_Event& e, engine::Game& game) {
  handle_event(e, game, game.require<engine::Input>(), game.require<engine::RenderSystem>());
}

namespace {

// The display the window was asked of, as the environment names it.
std::string display_named() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (x && *x) return std::string("the display DISPLAY=\"") + x + "\"";
  if (wayland && *wayland) return std::string("the display WAYLAND_DISPLAY=\"") + wayland + "\"";
  return "any display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

}  // namespace

VideoSession::VideoSession() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = "cannot open a window on " + display_named() + " (SDL: " + SDL_GetError() +
             "); run with --headless to play without a window";
    return;
  }
  started_ = true;
  // Without a display SDL quietly falls back to its offscreen driver: a window nobody sees.
  // That is a choice only when SDL_VIDEODRIVER asked for it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool invisible =
      driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (invisible && !(asked && std::strcmp(asked, driver) == 0))
    error_ = "cannot open a window on " + display_named() +
             "; run with --headless to play without a window";
}

VideoSession::~VideoSession() {
  if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void run_window_loop(engine::Game& game, ScriptPlayer& player, std::optional<double> seconds) {
  using Clock = std::chrono::steady_clock;
  engine::Input& input = game.require<engine::Input>();
  engine::RenderSystem& render = game.require<engine::RenderSystem>();
  bool cursor_shown = true;
  auto last = Clock::now();
  double dt = kTargetFrame;
  while (!game.quit_requested()) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle_event(e, game, input, render);
    if (game.quit_requested()) break;

    player.before_frame(game.clock().real_time() + dt);
    game.step(dt);

    if (input.cursor_visible() != cursor_shown) {
      cursor_shown = input.cursor_visible();
      SDL_ShowCursor(cursor_shown ? SDL_ENABLE : SDL_DISABLE);
    }
    if (seconds && game.clock().real_time() >= *seconds - engine::kTimeTolerance) break;

    const auto spent = std::chrono::duration<double>(Clock::now() - last).count();
    if (spent < kTargetFrame)
      std::this_thread::sleep_for(std::chrono::duration<double>(kTargetFrame - spent));
    const auto now = Clock::now();
    dt = std::min(std::chrono::duration<double>(now - last).count(), kMaxFrame);
    last = now;
  }
}

}  // namespace app
