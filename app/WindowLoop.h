// The window loop: frames on the real clock, SDL events turned into Input events (the mouse is
// the finger, Escape the back key, window focus the application focus, closing the window or
// Ctrl+Q a quit, F11 the full screen). The window itself belongs to the render module, which
// presents every frame.
#pragma once

#include <optional>
#include <string>

union SDL_Event;

namespace engine {
class Game;
class Input;
class RenderSystem;
}  // namespace engine

namespace app {

class ScriptPlayer;

// Holds SDL's video subsystem for the run. Without a display it cannot start: `error()` then
// says why, and the run must stop before anything is written.
class VideoSession {
 public:
  VideoSession();
  ~VideoSession();
  VideoSession(const VideoSession&) = delete;
  VideoSession& operator=(const VideoSession&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  std::string error_;
  bool started_ = false;
};

// One SDL event as the game hears it.
void handle_event(const SDL_Event& e, engine::Game& game, engine::Input& input,
                  engine::RenderSystem& render);
// The same, with the game's own input and renderer (the web's frame loop shares it).
void handle_event(const SDL_Event& e, engine::Game& game);

// Runs until a quit (window closed, a script step, the game), or `seconds` of real time.
void run_window_loop(engine::Game& game, ScriptPlayer& player, std::optional<double> seconds);

}  // namespace app
