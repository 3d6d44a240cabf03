/*
 * Builds the services a game runs on, drives them one frame at a time and turns exceptions into
 * log lines. Both step overloads first move the clock, then hand over to run_frame, which fixes
 * the order in which network results, subsystems, world and scheduler get their turn. Errors
 * raised in scheduled work or HTTP callbacks come back through the report methods, so they share
 * one log format.
 */
#include "engine/core/Game.h"

#include <chrono>

#include "engine/core/PerGame.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/DataDirs.h"
#include "engine/platform/Device.h"
#include "engine/platform/Http.h"
#include "engine/platform/Links.h"
#include "engine/platform/Network.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/ShareSheet.h"

namespace engine {

Game::Game(GameOptions options)
    : options_(std::move(options)),
      types_(std::make_unique<TypeRegistry>()),
      assets_(options_.asset_root),
      random_(options_.seed),
      data_dirs_(std::make_unique<DataDirs>()),
      links_(std::make_unique<Links>(log_)),
      shares_(std::make_unique<ShareSheet>(log_)),
      device_(std::make_unique<Device>()),
      http_(std::make_unique<Http>()),
      remote_config_(std::make_unique<RemoteConfig>(log_)),
      analytics_(std::make_unique<Analytics>(log_)),
      network_(std::make_unique<Network>(clock_)),
      notifications_(std::make_unique<Notifications>(log_)) {
  detail::reset_per_game_values();
  world_ = std::make_unique<World>(*this);
  // The handlers keep `this`, which stays valid because a Game can be neither copied nor moved.
  scheduler_.set_error_handler(
      [this](const std::string& label, std::exception_ptr e) { report(label, e); });
  http_->set_error_handler(
      [this](const std::string& label, std::exception_ptr e) { report(label, e); });
  network_->set_log(log_);
  notifications_->set_clock(clock_);
  notifications_->set_wall_clock([this] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               wall_clock_.now().time_since_epoch())
        .count();
  });
  analytics_->set_wall_clock(wall_clock_);
}

Game::~Game() {
  // Objects go first: their destructors release handles the world still refers to.
  world_.reset();
  // Declared last, the subsystems would by default be freed before the world. Clearing them here
  // keeps them until the world is gone, while the services still exist.
  subsystems_.clear();
}

// For the settings store the message reads "no engine::SettingsStore: call
// game.set_settings(...)".
MissingService::MissingService(const ServiceInfo& service)
    : std::logic_error("no " + std::string(service.name) + ": call " +
                       std::string(service.install_step)) {}

void Game::set_settings(std::unique_ptr<SettingsStore> store) {
  settings_ = std::move(store);
}

SettingsStore& Game::settings() {
  if (!settings_)
    throw MissingService({"engine::SettingsStore",
                          "game.set_settings(engine::SettingsStore::open(file, game.log()))"});
  return *settings_;
}

void Game::step() {
  if (options_.headless)
    clock_.advance_headless();
  else
    clock_.advance(Clock::kHeadlessStep);
  run_frame();
}

void Game::step(double real_dt) {
  clock_.advance(real_dt);
  run_frame();
}

void Game::advance(double seconds) {
  // Summed steps can land a hair below the target. Without the tolerance, 0.05 s at 1/60 s a frame
  // could run a fourth frame instead of three.
  const double until = clock_.real_time() + seconds - kTimeTolerance;
  while (clock_.real_time() < until) step();
}

void Game::run_frame() {
  // Platform results (HTTP answers, pings) land before anything of the frame can poll them.
  http_->update();
  network_->update();
  analytics_->update(clock_.real_time());
  // A frame may take no fixed step or several; every subsystem finishes one before the next
  // begins.
  while (clock_.take_fixed_step())
    for (auto& s : subsystems_) s->fixed_step(Clock::kFixedStep);
  for (auto& s : subsystems_) s->input();
  world_->run_starts();
  world_->run_updates();
  scheduler_.run_due();
  for (auto& s : subsystems_) s->late_update();
  for (auto& s : subsystems_) s->render();
  scheduler_.run_end_of_frame();
  // Destroyed objects last through rendering and end-of-frame work, and are gone when the
  // subsystems' end_of_frame runs.
  world_->flush_destroys();
  for (auto& s : subsystems_) s->end_of_frame();
}

void Game::report(const Component* c, std::string_view operation, std::exception_ptr e) {
  std::string where =
      c ? c->type_name() + "." + std::string(operation) + " on " + c->object().path()
        : std::string(operation);
  report(where, e);
}

void Game::report(std::string_view where, std::exception_ptr e) {
  std::string what = "unknown error";
  try {
    // Rethrowing is the way to read an exception_ptr, so `e` must not be null. Anything not
    // derived from std::exception stays "unknown error".
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    what = ex.what();
  } catch (...) {
  }
  log_.error("Exception in " + std::string(where) + ": " + what);
}

}  // namespace engine
