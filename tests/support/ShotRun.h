// The screenshot run of a shipped scene end to end: its script played on the headless clock up to
// `end`, each screen of the table written when its time comes (for a person to look at), and
// every sixth frame a check that nothing the test names has left the screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/SceneStart.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Game.h"
#include "tests/support/Screens.h"
#include "tests/support/TestGame.h"

namespace test {

struct Shot {
  double at;             // seconds of real time
  const char* file;      // under screens_dir()
  bool covered = false;  // a cover fills the screen: one flat colour is right
};

struct ShotRun {
  std::size_t shots = 0;      // how many screens were written
  std::string first_outside;  // "<time> s: <what>" of the first frame with something outside
};

// Opens `scene` and plays `script` until `end`. `outside` names what is off screen in a frame
// ("" when nothing is); a screen that cannot be written fails the test and ends the run.
inline ShotRun play_with_shots(engine::Game& game, const std::string& scene,
                               const std::string& script, double end,
                               const std::vector<Shot>& shots,
                               const std::function<std::string(engine::Game&)>& outside) {
  app::open_scene(game, scene);
  const app::Script steps = app::Script::load(std::filesystem::path(RW_SOURCE_DIR) / script);
  app::ScriptPlayer player(game, steps.steps);
  ShotRun run;
  while (game.clock().real_time() < end - 1e-9) {
    step_with_script(game, player);
    if (run.first_outside.empty() && game.clock().frame() % 6 == 0) {
      const std::string off = outside(game);
      if (!off.empty()) run.first_outside = std::to_string(game.clock().real_time()) + " s:" + off;
    }
    if (run.shots < shots.size() && game.clock().real_time() >= shots[run.shots].at - 1e-9) {
      const Shot& shot = shots[run.shots++];
      const auto written =
          write_screen(game, shot.file, shot.covered ? Screen::MayBeFlat : Screen::Drawn);
      if (!written) {
        ADD_FAILURE() << written.message();
        return run;
      }
    }
  }
  std::cout << "[ screens  ] " << screens_dir().string() << "\n";
  return run;
}

}  // namespace test
