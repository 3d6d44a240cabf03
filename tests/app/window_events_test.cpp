// SDL events as a window run hears them: Ctrl+Q and closing the window quit (a full screen has
// no close button, and the back key belongs to the game), Escape stays the game's back key.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/WindowLoop.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestGame.h"

namespace {

SDL_Event key_down(SDL_Keycode key, Uint16 mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  return e;
}

TEST(WindowEvents, CtrlQAndTheWindowsCloseQuitOtherKeysGoToTheGame) {
  struct Case {
    const char* name;
    SDL_Event event;
    bool quits;
  };
  SDL_Event close{};
  close.type = SDL_QUIT;
  const Case cases[] = {
      {"Ctrl+Q", key_down(SDLK_q, KMOD_LCTRL), true},
      {"right Ctrl+Q", key_down(SDLK_q, KMOD_RCTRL), true},
      {"window closed", close, true},
      {"Q alone", key_down(SDLK_q, KMOD_NONE), false},
      {"Escape (the back key)", key_down(SDLK_ESCAPE, KMOD_NONE), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestGame t;
    engine::Game& game = t.game();
    app::handle_event(c.event, game, game.require<engine::Input>(),
                      game.require<engine::RenderSystem>());
    EXPECT_EQ(game.quit_requested(), c.quits);
  }
  test::TestGame t;
  engine::Game& game = t.game();
  app::handle_event(key_down(SDLK_ESCAPE, KMOD_NONE), game, game.require<engine::Input>(),
                    game.require<engine::RenderSystem>());
  t.step();
  EXPECT_TRUE(game.require<engine::Input>().key_down(engine::kKeyBack));
}

}  // namespace
