// robot-workshop as a web page. The page's query string is the command line (web/pre.js turns
// "?scene=Main_Menu&seed=7" into "--scene Main_Menu --seed 7"); the data directory is /data,
// which web/pre.js mounts on IndexedDB and fills before main() runs. The browser owns the frame
// loop, so main() sets the game up, hands its frames to requestAnimationFrame and returns.
#include <SDL.h>
#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>
#include <sstream>

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "app/SceneStart.h"
#include "app/ScriptPlayer.h"
#include "app/StateDump.h"
#include "app/WindowLoop.h"
#include "engine/core/Game.h"
#include "engine/input/Input.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/RenderSystem.h"

namespace {

// A frame longer than this (a background tab, a debugger pause) counts as this long.
constexpr double kMaxFrame = 0.25;

struct Page {
  std::unique_ptr<engine::Game> game;
  std::unique_ptr<app::ScriptPlayer> player;
  double last_ms = 0;
  // Time spent in the game's frames since rw_step_ms() last asked, for the frame-time figure.
  double step_ms = 0;
  int steps = 0;
};

Page* page = nullptr;

// clang-format off
EM_JS(void, js_started, (), {
  if (Module.rwStarted) Module.rwStarted();
});
EM_JS(void, js_stopped, (const char* why), {
  if (Module.rwStopped) Module.rwStopped(UTF8ToString(why));
});
// clang-format on

void frame(void*) {
  // Input waits with the game while the last stored change is being copied to IndexedDB.
  if (engine::browser::persist_pending()) return;
  const double now = emscripten_get_now();
  const double dt = std::min((now - page->last_ms) / 1000.0, kMaxFrame);
  page->last_ms = now;
  engine::Game& game = *page->game;
  SDL_Event e;
  while (SDL_PollEvent(&e)) app::handle_event(e, game);
  try {
    if (!game.quit_requested()) {
      page->player->before_frame(game.clock().real_time() + dt);
      const double begun = emscripten_get_now();
      game.step(dt);
      page->step_ms += emscripten_get_now() - begun;
      ++page->steps;
    }
  } catch (const std::exception& error) {
    std::cerr << "robot-workshop: the run stopped: " << error.what() << '\n';
    emscripten_cancel_main_loop();
    js_stopped(error.what());
    return;
  }
  if (game.quit_requested()) {
    emscripten_cancel_main_loop();
    js_stopped("");
  }
}

}  // namespace

// For the page's tests and tools: the state dump of the running game, as the command line's
// --dump-state writes it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rw_state() {
  static std::string text;
  text = page ? app::state_text(*page->game) : std::string("{}");
  return text.c_str();
}

// Where the object at `path` sits on the game's logical screen, "x y width height" (the last two
// are the logical screen's size), or "" when nowhere.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rw_locate(const char* path) {
  static std::string text;
  text.clear();
  if (!page) return text.c_str();
  engine::Object* o = page->game->world().find_path(path);
  engine::Input& input = page->game->require<engine::Input>();
  if (o && !o->is_destroying() && input.has_locator())
    if (auto at = input.locate(*o)) {
      std::ostringstream out;
      const engine::Vec2 size = page->game->require<engine::RenderSystem>().screen_size();
      out << at->x << ' ' << at->y << ' ' << size.x << ' ' << size.y;
      text = out.str();
    }
  return text.c_str();
}

// The mean time of a game frame (simulation and drawing, not the browser's compositing) since
// the last call, in milliseconds.
extern "C" EMSCRIPTEN_KEEPALIVE double rw_step_ms() {
  if (!page || page->steps == 0) return 0;
  const double mean = page->step_ms / page->steps;
  page->step_ms = 0;
  page->steps = 0;
  return mean;
}

// Stores an integer setting as the game's own code would (a test's way to give coins); false
// when the store refused it.
extern "C" EMSCRIPTEN_KEEPALIVE int rw_store_int(const char* key, int value) {
  return page && page->game->settings().set_int(key, value) ? 1 : 0;
}

int main(int argc, char** argv) {
  app::RunOptions options;
  if (auto status = app::parse_command_line(argc, argv, options, std::cout, std::cerr))
    return *status;
  options.headless = false;
  if (options.data_dir.empty()) options.data_dir = "/data";
  auto state = std::make_unique<Page>();
  try {
    const auto config = app::GameConfig::load(app::config_path(options));
    state->game = app::build_game(options, config);
    // Pictures rasterised from SVG stay in the page's memory: in /data they would be copied to
    // IndexedDB with the first stored change, megabytes that hold the frame while they go.
    state->game->require<engine::RenderSystem>().raster_cache().set_directory("/tmp/raster");
    // Notifications stay recorded: a page has no notifier that reaches a closed tab.
    state->game->notifications().set_desktop_delivery(false);
    const app::StartScene start = app::parse_start_scene(*state->game, options);
    app::open_storage(*state->game, options);
    app::open_start_scene(*state->game, start);
  } catch (const std::exception& e) {
    std::cerr << "robot-workshop: " << e.what() << '\n';
    js_stopped(e.what());
    return 2;
  }
  state->player = std::make_unique<app::ScriptPlayer>(*state->game, std::vector<app::ScriptStep>{});
  state->last_ms = emscripten_get_now();
  page = state.release();
  js_started();
  emscripten_set_main_loop_arg(frame, page, 0, false);
  return 0;
}
