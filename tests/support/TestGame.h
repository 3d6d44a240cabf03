// TestGame: the headless Game of a run (every module installed, every type registered) on a
// fresh temporary data directory, with frame stepping and the script's gestures for tests.
// Link `app_runtime`. Paths of scene files are relative to the repository (ctest's directory).
//
//   test::TestGame t;                          // headless, seed 1, config/test.json
//   t.load("tests/fixtures/app/door.scene.json");
//   t.tap("/Canvas/Play");                     // needs the render/UI screen locator
//   EXPECT_TRUE(t.log_contains("Play pressed"));
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "app/SceneStart.h"
#include "app/ScriptPlayer.h"
#include "app/StateDump.h"
#include "engine/core/Game.h"
#include "engine/input/Input.h"
#include "tests/support/LogLines.h"
#include "tests/support/TempDir.h"

namespace test {

// One headless frame, with the script steps that fall due in it applied first.
inline void step_with_script(engine::Game& game, app::ScriptPlayer& player) {
  player.before_frame(static_cast<double>(game.clock().frame() + 1) * engine::Clock::kHeadlessStep);
  game.step();
}

class TestGame {
 public:
  // `configure` may change the options (seed, config, headless stays on) before the game is made.
  explicit TestGame(const std::function<void(app::RunOptions&)>& configure = {}) {
    temp_ = temp_dir_.path();
    app::RunOptions options;
    options.headless = true;
    options.seed = 1;
    options.config = app::resolve_default_path("config/test.json");
    options.data_dir = temp_ / "data";
    if (configure) configure(options);
    options_ = options;
    open();
  }
  ~TestGame() {
    player_.reset();
    game_.reset();  // closes the settings store and the log file before their directory goes
  }
  TestGame(const TestGame&) = delete;
  TestGame& operator=(const TestGame&) = delete;

  engine::Game& game() { return *game_; }
  // The program's next start: this game closes and a new one opens with the same options and
  // data directory, its class-wide values fresh, as a new process would find them.
  void restart() {
    player_.reset();
    game_.reset();
    open();
  }
  engine::Input& input() { return *game_->subsystem<engine::Input>(); }
  std::filesystem::path data_dir() const { return temp_ / "data"; }

  // Frames of 1/60 s; gestures in progress (a tap's release, a drag) go on.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      step_with_script(*game_, *player_);
    }
  }
  void advance(double seconds) {
    const double until = game_->clock().real_time() + seconds - 1e-9;
    while (game_->clock().real_time() < until) step();
  }
  // Frames until `done` holds: the real seconds it took, or -1 after `limit` seconds.
  double seconds_until(double limit, const std::function<bool()>& done) {
    const double until = game_->clock().real_time() + limit - 1e-9;  // as advance() counts
    const double from = game_->clock().real_time();
    while (game_->clock().real_time() < until) {
      step();
      if (done()) return game_->clock().real_time() - from;
    }
    return -1;
  }

  // A scene of the build by name, or a scene file (ends in ".json"); opened at once.
  void load(const std::string& scene_file_or_name) { app::open_scene(*game_, scene_file_or_name); }
  // By path ("/Root/Child"), active or not; null when nothing is there.
  engine::Object* find(const std::string& path) { return game_->world().find_path(path); }
  // The object at `path`; throws naming the path when there is none.
  engine::Object& at(const std::string& path) {
    engine::Object* o = find(path);
    if (!o) throw std::runtime_error("TestGame: no object at " + path);
    return *o;
  }

  // Pointer gestures on objects' screen positions. They throw when the object is missing or
  // not on the screen, and run the frames they need: tap 2 (down, then up), down 1, up 1,
  // drag until released (down, one move a frame for `seconds`, a frame at the target, up).
  void tap(const std::string& path) { gesture(app::StepKind::Tap, path, {}, 0, 2); }
  void down(const std::string& path) { gesture(app::StepKind::Down, path, {}, 0, 1); }
  void up() { gesture(app::StepKind::Up, {}, {}, 0, 1); }
  void drag(const std::string& path, const std::string& to_path, double seconds) {
    gesture(app::StepKind::Drag, path, to_path, seconds, 0);
    for (int guard = 0; !player_->idle() && guard < seconds * 60 + 10; ++guard) step();
  }
  // The back key: down this frame, up the next (2 frames).
  void key_back() {
    app::ScriptStep s;
    s.kind = app::StepKind::Key;
    s.key = engine::kKeyBack;
    perform(s, 2);
  }
  // Focus lost (false) or regained (true): delivered in the next frame (1 frame).
  void focus(bool focused) {
    app::ScriptStep s;
    s.kind = app::StepKind::Focus;
    s.focus = focused;
    perform(s, 1);
  }

  // The state dump as the program would write it now.
  nlohmann::ordered_json state() { return app::build_state(*game_); }
  bool log_contains(const std::string& text) const { return count_lines(game_->log(), text) > 0; }

 private:
  void open() {
    game_ = app::make_game(options_);
    game_->log().set_stderr(false);
    player_ = std::make_unique<app::ScriptPlayer>(*game_);
  }
  void gesture(app::StepKind kind, const std::string& path, const std::string& to, double seconds,
               int frames) {
    for (const std::string* p : {&path, &to}) {
      if (p->empty()) continue;
      if (!input().locate(at(*p)))
        throw std::runtime_error("TestGame: " + *p +
                                 " has no screen position (is a screen locator installed?)");
    }
    app::ScriptStep s;
    s.kind = kind;
    s.path = path;
    s.to = to;
    s.seconds = seconds;
    perform(s, frames);
  }
  void perform(app::ScriptStep& s, int frames) {
    s.pointer = "TestGame";
    player_->perform(s, next_frame_time());
    step(frames);
  }
  double next_frame_time() const {
    return static_cast<double>(game_->clock().frame() + 1) * engine::Clock::kHeadlessStep;
  }

  TempDir temp_dir_{"rw-game"};  // declared first: removed after the game is gone
  std::filesystem::path temp_;
  app::RunOptions options_;
  std::unique_ptr<engine::Game> game_;
  std::unique_ptr<app::ScriptPlayer> player_;
};

}  // namespace test
