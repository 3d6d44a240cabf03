// Option parsing. CLI11 prints its own usage on errors; we print one line instead, because the
// contract is a single line on standard error and exit status 2 for every argument error.
#include "app/CommandLine.h"

#include <charconv>
#include <cstdint>

#include <CLI/CLI.hpp>

#include "engine/platform/WallClock.h"

namespace app {

// Parses in two stages: CLI11 fills local variables, then the values are checked and copied into
// options, and std::nullopt tells the caller to go on. The locals let a value be checked before it
// is passed on, and let an option that was not given leave the default in options alone. The
// headless, fullscreen and check flags are bound to options directly, so they can be set even when
// an exit status is returned.
std::optional<int> parse_command_line(int argc, const char* const* argv, RunOptions& options,
                                      std::ostream& out, std::ostream& err) {
  CLI::App cli{"Robot Workshop: with no options, opens the game window at build index 0.",
               "robot-workshop"};
  cli.get_formatter()->column_width(30);

  std::string data_dir, config, scene_file, script, screenshot;
  std::string scene, dump_state;
  double seconds = 0;
  // Kept as text so that the check below controls the accepted form and the error line can quote
  // what was typed.
  std::string seed;
  std::string wall_clock;

  cli.add_flag("--headless", options.headless,
               "No window: offscreen rendering, 60 simulated frames a second, as fast as it runs");
  cli.add_option("--data-dir", data_dir,
                 "Persistent data directory (default $XDG_DATA_HOME/robot-workshop)")
      ->type_name("DIR");
  cli.add_option("--config", config, "Platform configuration (default config/desktop.json)")
      ->type_name("FILE");
  auto* scene_opt =
      cli.add_option("--scene", scene, "Start in this scene of the build list")->type_name("NAME");
  auto* file_opt =
      cli.add_option("--scene-file", scene_file, "Start in a scene file outside the build list")
          ->type_name("FILE");
  cli.add_option("--script", script, "Scripted input: a JSON array of timed steps")
      ->type_name("FILE");
  auto* seconds_opt =
      cli.add_option("--seconds", seconds,
                     "Stop after S seconds of frame-clock time, at most 3600 (headless default: "
                     "1 s after the script's last step)")
          ->type_name("S");
  auto* seed_opt =
      cli.add_option("--seed", seed, "Seed of every random choice, 0 to 4294967295 (default 0)")
          ->type_name("N");
  auto* wall_clock_opt =
      cli.add_option("--wall-clock", wall_clock,
                     "Date and time a headless run starts at, UTC (default " +
                         std::string(engine::WallClock::kHeadlessStartText) + ")")
          ->type_name("TIME");
  cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame")->type_name("FILE");
  cli.add_option("--dump-state", dump_state, "Write the state JSON at exit (- for standard output)")
      ->type_name("FILE");
  cli.add_flag("--fullscreen", options.fullscreen,
               "Open the window filling the screen (F11 switches)");
  bool version = false;
  cli.add_flag("--version", version, "Print the program's name and version, and exit");
  cli.add_flag("--check", options.check,
               "Load and validate every scene of the build list, print what is wrong, exit 0 or 2");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp is itself a ParseError, so it has to be caught first; otherwise --help would end
    // as an error with status 2.
    out << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "robot-workshop: " << e.what() << " (see --help)\n";
    return 2;
  }

  if (version) {
    // Answered before the values are checked, so --version together with a malformed --seed still
    // prints the version and returns 0. Errors that CLI11 finds while parsing come earlier and
    // win.
    out << "robot-workshop " RW_VERSION "\n";
    return 0;
  }
  // Checked here rather than with CLI11's validators, whose notes would break the one-line help.
  if (*scene_opt && *file_opt) {
    err << "robot-workshop: --scene and --scene-file name two start scenes; give one (see "
           "--help)\n";
    return 2;
  }
  // Written as a negated range so that NaN, which fails every comparison, is refused along with 0
  // and negative numbers. Exactly kMaxRunSeconds is accepted.
  if (*seconds_opt && !(seconds > 0 && seconds <= kMaxRunSeconds)) {
    err << "robot-workshop: --seconds: expected a number of seconds above 0 and at most "
        << kMaxRunSeconds << " (see --help)\n";
    return 2;
  }
  uint32_t seed_value = 0;
  if (*seed_opt) {
    const char* end = seed.data() + seed.size();
    // from_chars reports a number too large for 32 bits through ec and stops at the first
    // character that is not a digit. So 4294967295 passes, 4294967296 fails on ec, and "12abc"
    // yields 12 but fails because stop is not at the end. A leading sign or space is refused too.
    const auto [stop, ec] = std::from_chars(seed.data(), end, seed_value);
    if (seed.empty() || ec != std::errc() || stop != end) {
      err << "robot-workshop: --seed: expected a whole number from 0 to 4294967295, got \"" << seed
          << "\" (see --help)\n";
      return 2;
    }
  }
  if (*wall_clock_opt) {
    options.wall_clock = engine::WallClock::parse_utc(wall_clock);
    if (!options.wall_clock) {
      err << "robot-workshop: --wall-clock: expected a UTC time such as "
          << engine::WallClock::kHeadlessStartText << ", got \"" << wall_clock
          << "\" (see --help)\n";
      return 2;
    }
    // Tested after the time is parsed, so a malformed time is reported first, even for a window
    // run.
    if (!options.headless) {
      err << "robot-workshop: --wall-clock is for headless runs; a window run keeps the real "
             "clock (see --help)\n";
      return 2;
    }
  }
  // An empty text counts as not given and keeps the default; --scene and --seconds go by whether
  // the option was present instead.
  if (!data_dir.empty()) options.data_dir = data_dir;
  if (!config.empty()) options.config = config;
  if (*scene_opt) options.scene = scene;
  if (!scene_file.empty()) options.scene_file = scene_file;
  if (!script.empty()) options.script = script;
  if (*seconds_opt) options.seconds = seconds;
  // Copied even without --seed, so the seed is then 0 whatever options held before.
  options.seed = seed_value;
  if (!screenshot.empty()) options.screenshot = screenshot;
  if (!dump_state.empty()) options.dump_state = dump_state;
  return std::nullopt;
}

}  // namespace app
