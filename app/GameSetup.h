// Making the Game for a run or a test: every engine module installed in dependency order, the
// app's and the game layers' types registered, then the log file and the settings store opened.
// Building touches no file in the data directory, so a run that fails to load leaves none.
#pragma once

#include <memory>

#include "app/GameConfig.h"
#include "app/RunOptions.h"
#include "engine/core/Game.h"

namespace app {

// The configuration file the options name, or the default one.
std::filesystem::path config_path(const RunOptions& options);
std::filesystem::path asset_root(const RunOptions& options);
// Where the SVG rasters made by the build are read from; empty when there are none.
std::filesystem::path shipped_raster_dir(const RunOptions& options);

// The Game with every module and type, the build list read (throws engine::LoadError), nothing
// written anywhere.
std::unique_ptr<engine::Game> build_game(const RunOptions& options, const GameConfig& config);
// Creates the data directory, locks it against a second copy of the game (throws
// engine::AnotherCopyRunning) and opens <data-dir>/log.txt and <data-dir>/settings.db. Throws
// std::runtime_error naming the path when that is impossible. A store that can only be read
// (a read-only data directory included, with or without its cache folder) opens read-only, with
// a long toast that progress cannot be saved. Only a writable store lets the caches write, and
// sweeps what killed runs left half-written. Then the platform services' files beside them
// (analytics.db, notifications.json, remote-config.json; a problem there is a log line) and the
// remote-configuration fetch.
// The choices the game layers keep in the store (the sound switch) are restored from it.
void open_storage(engine::Game& game, const RunOptions& options);

// Both, after reading the platform configuration (throws engine::LoadError): the Game of a
// run that has been checked and goes ahead, and of the tests' TestGame.
std::unique_ptr<engine::Game> make_game(const RunOptions& options);

}  // namespace app
