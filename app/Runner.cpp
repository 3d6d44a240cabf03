// The run's phases. Everything that can be wrong with the inputs (configuration, script, build
// list, start scene, display) is found before the data directory is touched, so a failed start
// leaves no trace; only then are the log file and the settings store opened.
#include "app/Runner.h"

#include <memory>
#include <optional>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/GameSetup.h"
#include "app/Identity.h"
#include "app/SceneStart.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/StateDump.h"
#include "app/WindowLoop.h"
#include "engine/core/Game.h"
#include "engine/platform/DataDirLock.h"
#include "engine/platform/DataDirs.h"

#include "engine/render/RenderSystem.h"

namespace app {

namespace {

constexpr const char* kProgram = "robot-workshop: ";

void run_headless(engine::Game& game, ScriptPlayer& player, double seconds) {
  while (!game.quit_requested() && game.clock().real_time() < seconds - engine::kTimeTolerance) {
    // The frame about to run lasts exactly 1/60 s, so its time is known before it starts.
    player.before_frame(static_cast<double>(game.clock().frame() + 1) *
                        engine::Clock::kHeadlessStep);
    game.step();
  }
}

bool write_screenshot(engine::Game& game, const std::filesystem::path& file, std::ostream& err) {
  if (game.require<engine::RenderSystem>().write_png(file)) return true;
  err << kProgram << file.string() << ": cannot write the screenshot\n";
  return false;
}

}  // namespace

double headless_seconds(const RunOptions& options, double script_end) {
  if (options.seconds) return *options.seconds;
  return script_end + 1.0;
}

int run(const RunOptions& options, std::ostream& out, std::ostream& err) {
#ifdef __GLIBC__
  // Pictures come and go with scenes, from a few hundred kilobytes to megabytes each. Left to
  // itself glibc raises its mmap threshold after the first one is freed and keeps the later ones
  // in the heap, whose freed pages stay resident; a fixed threshold hands them back to the system
  // when freed. One arena: a scene loaded on a worker thread otherwise leaves megabytes of freed
  // parsing pages in that thread's own arena, where the main thread never reuses them (measured
  // over the headless tour: 54 MB peak with the defaults, 47.6 MB with both, no slower).
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_ARENA_MAX, 1);
#endif
  std::unique_ptr<engine::Game> game;
  std::optional<Script> script;
  std::optional<VideoSession> video;
  engine::DataDirLock running;
  try {
    const auto config = GameConfig::load(config_path(options));
    if (options.script) script = Script::load(*options.script);

    if (options.check) {
      RunOptions quiet = options;
      quiet.headless = true;  // checking needs no window
      game = build_game(quiet, config);
      const int status = check_build_scenes(*game, err);
      if (status == 0) out << kProgram << checked_summary(*game) << "\n";
      return status;
    }
    // A second copy refuses before it opens a window or says anything about one. A directory
    // that does not exist yet has no other copy in it; open_storage makes it and locks it.
    const std::filesystem::path dir =
        options.data_dir.empty() ? engine::DataDirs::default_persistent(kIdentity.data_dir_name)
                                 : options.data_dir;
    if (std::error_code ec; std::filesystem::is_directory(dir, ec))
      running = engine::DataDirLock::acquire(dir);
    if (!options.headless) {
      video.emplace();
      if (!video->ok()) {
        err << kProgram << video->error() << '\n';
        return 2;
      }
    }
    game = build_game(options, config);
    if (script) script->check_calls(game->types());
    // Parsed before anything is written, built once the data directory is open.
    const StartScene start = parse_start_scene(*game, options);
    open_storage(*game, options);
    open_start_scene(*game, start);
  } catch (const std::exception& e) {
    err << kProgram << e.what() << '\n';
    return 2;
  }

  ScriptPlayer player(*game, script ? script->steps : std::vector<ScriptStep>{});
  try {
    if (options.headless)
      run_headless(*game, player, headless_seconds(options, script ? script->last_step_end() : 0));
    else
      run_window_loop(*game, player, options.seconds);
  } catch (const std::exception& e) {
    // Callbacks are guarded; what gets here is an engine fault, not a game one.
    err << kProgram << "the run stopped: " << e.what() << '\n';
    return 1;
  }

  int status = 0;
  if (options.screenshot && !write_screenshot(*game, *options.screenshot, err)) status = 1;
  if (options.dump_state) {
    try {
      write_state(*game, *options.dump_state, out);
    } catch (const std::exception& e) {
      err << kProgram << e.what() << '\n';
      status = 1;
    }
  }
  return status;
}

}  // namespace app
