// Game: the one context every engine service hangs off. Tests make one, step it frame by
// frame and throw it away; the app makes one for the run.
#pragma once

#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "engine/core/Subsystem.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"

namespace engine {

class TypeRegistry;
// The platform services: a file that uses one includes its header (engine/platform/<Name>.h).
class Analytics;
struct DataDirs;
class Device;
class Http;
class Links;
class Network;
class Notifications;
class RemoteConfig;
class SettingsStore;
class ShareSheet;

struct GameOptions {
  bool headless = true;
  uint64_t seed = 0;
  std::string asset_root = "assets";
};

class Game {
 public:
  explicit Game(GameOptions options = {});
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  Log& log() { return log_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  // The calendar date and time; fixed for headless runs by the app (see WallClock).
  WallClock& wall_clock() { return wall_clock_; }
  const WallClock& wall_clock() const { return wall_clock_; }
  Scheduler& scheduler() { return scheduler_; }
  HandleTable& handles() { return handles_; }
  // Component types by name; include engine/core/Reflection.h to use it.
  TypeRegistry& types() { return *types_; }
  const TypeRegistry& types() const { return *types_; }
  World& world() { return *world_; }
  AssetCache& assets() { return assets_; }
  Random& random() { return random_; }
  bool headless() const { return options_.headless; }
  const GameOptions& options() const { return options_; }

  // The settings store; throws MissingService when none was given.
  SettingsStore& settings();
  bool has_settings() const { return settings_ != nullptr; }
  void set_settings(std::unique_ptr<SettingsStore> store);
  DataDirs& data_dirs() { return *data_dirs_; }
  Links& links() { return *links_; }
  ShareSheet& shares() { return *shares_; }
  Device& device() { return *device_; }
  // The one HTTP client; callbacks run on the main thread at the start of a frame.
  Http& http() { return *http_; }
  RemoteConfig& remote_config() { return *remote_config_; }
  Analytics& analytics() { return *analytics_; }
  Network& network() { return *network_; }
  Notifications& notifications() { return *notifications_; }

  template <Service S, class... Args>
  S& add_subsystem(Args&&... args) {
    auto s = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *s;
    subsystems_.push_back(std::move(s));
    return ref;
  }
  // A service the caller cannot work without; throws MissingService, which names the install
  // step, when it was not installed. docs/platform.md ("Reaching a service") has the rule.
  template <Service S>
  S& require() const {
    if (S* s = subsystem<S>()) return *s;
    throw MissingService(S::kService);
  }
  // Null when missing: only for the optional uses that docs/platform.md lists, where the caller
  // has a documented behaviour without the service.
  template <Service S>
  S* subsystem() const {
    for (auto& s : subsystems_)
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Subsystem>>& subsystems() const { return subsystems_; }

  // One frame: 1/60 s headless; `real_dt` seconds in a window.
  void step();
  void step(double real_dt);
  // Runs frames until `seconds` of real time have passed (headless clock).
  void advance(double seconds);

  // Runs an engine callback; an exception becomes an error line naming the component and
  // operation, and the frame goes on.
  template <class F>
  void guard(const Component* c, std::string_view operation, F&& f) {
    try {
      f();
    } catch (...) {
      report(c, operation, std::current_exception());
    }
  }
  void report(const Component* c, std::string_view operation, std::exception_ptr e);
  void report(std::string_view where, std::exception_ptr e);

  void request_quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

 private:
  void run_frame();

  GameOptions options_;
  Log log_;
  Clock clock_;
  WallClock wall_clock_{clock_};
  Scheduler scheduler_{clock_};
  HandleTable handles_;
  // Held apart so that the Game header does not bring the JSON library into every component.
  std::unique_ptr<TypeRegistry> types_;
  AssetCache assets_;
  Random random_;
  // Held apart, as the type registry is, so that the Game header names the services only.
  std::unique_ptr<DataDirs> data_dirs_;
  std::unique_ptr<Links> links_;
  std::unique_ptr<ShareSheet> shares_;
  std::unique_ptr<Device> device_;
  std::unique_ptr<Http> http_;  // before the services that hold its requests
  std::unique_ptr<RemoteConfig> remote_config_;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<Network> network_;
  std::unique_ptr<Notifications> notifications_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<World> world_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  bool quit_requested_ = false;
};

}  // namespace engine
