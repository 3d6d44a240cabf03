// Module installation. Each engine module offers install_<module>(Game&, ...) in
// engine/<module>/Install.h; the order below is their dependency order (input before the modules
// that register hit testers, render before UI).
#include "app/GameSetup.h"

#include "app/Identity.h"
#include "app/Registration.h"
#include "app/SceneStart.h"
#include "engine/anim/Install.h"
#include "engine/audio/Install.h"
#include "engine/input/Install.h"
#include "engine/physics/Install.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDirs.h"
#include "engine/platform/Device.h"
#include "engine/platform/Http.h"
#include "engine/platform/Links.h"
#include "engine/platform/Network.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Install.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdk/Install.h"
#include "engine/tween/Install.h"
#include "engine/ui/Install.h"
#include "engine/ui/Toasts.h"

namespace app {

std::filesystem::path resolve_default_path(const std::filesystem::path& relative) {
  std::error_code ec;
  if (std::filesystem::exists(relative, ec)) return relative;
  // An installed game keeps its assets and configurations under <prefix>/share/robot-workshop.
  const std::filesystem::path installed = std::filesystem::path(RW_INSTALL_DATA_DIR) / relative;
  if (std::filesystem::exists(installed, ec)) return installed;
#ifdef RW_SOURCE_DIR
  const std::filesystem::path in_tree = std::filesystem::path(RW_SOURCE_DIR) / relative;
  if (std::filesystem::exists(in_tree, ec)) return in_tree;
#endif
  return relative;
}

std::filesystem::path config_path(const RunOptions& options) {
  return options.config.empty() ? resolve_default_path("config/desktop.json") : options.config;
}

std::filesystem::path asset_root(const RunOptions& options) {
  return options.asset_root.empty() ? resolve_default_path("assets") : options.asset_root;
}

std::filesystem::path shipped_raster_dir(const RunOptions& options) {
  // Installed, the build's rasters sit beside the assets; in a build tree, where the build wrote
  // them. Entries are named by the art's bytes, so either serves any asset root.
  std::error_code ec;
  const std::filesystem::path beside = asset_root(options).parent_path() / "raster";
  if (std::filesystem::is_directory(beside, ec)) return beside;
#ifdef RW_RASTER_DIR
  if (std::filesystem::is_directory(RW_RASTER_DIR, ec)) return RW_RASTER_DIR;
#endif
  return {};
}

namespace {

// The window's icon: the build's PNG when there is one, which costs the first frame nothing;
// the scalable art otherwise.
std::string window_icon(const RunOptions& options) {
  std::error_code ec;
  const auto dir = shipped_raster_dir(options);
  if (!dir.empty() && std::filesystem::exists(dir / "window-icon.png", ec))
    return (dir / "window-icon.png").string();
  return (asset_root(options) / "art" / "app_icon.svg").string();
}

// The device as the configuration describes it, the machine's own values elsewhere.
void apply_platform_config(engine::Game& game, const RunOptions& options,
                           const engine::PlatformConfig& config) {
  engine::DeviceInfo info = engine::DeviceInfo::from_machine();
  if (config.memory_mb) info.memory_mb = *config.memory_mb;
  if (config.device_model) info.model = *config.device_model;
  if (config.os_text) info.os = *config.os_text;
  if (config.api_level) info.api_level = *config.api_level;
  info.package_id = config.package_id.value_or(kIdentity.package_id);
  info.logs_enabled = config.logs_enabled;
  game.device().set_info(std::move(info));
  game.network().configure(config.network, config.ping_reply_ms);
  game.network().set_ping_target(config.ping_target);
  game.analytics().set_enabled(config.analytics_enabled);
  if (config.analytics_url) game.analytics().set_upload(&game.http(), *config.analytics_url);
  if (config.remote_config) game.remote_config().set_source(*config.remote_config);
  engine::HttpOptions limits;
  if (config.http_connect_timeout_ms) limits.connect_timeout_ms = *config.http_connect_timeout_ms;
  if (config.http_timeout_ms) limits.total_timeout_ms = *config.http_timeout_ms;
  if (config.http_max_body_bytes)
    limits.max_body_bytes = static_cast<std::size_t>(*config.http_max_body_bytes);
  game.http().set_defaults(std::move(limits));
  game.data_dirs().pictures_setting = config.pictures_dir;
  game.links().set_gated(config.parental_gate);
  // Only a window run on a desktop hands links to the browser and notifications to the
  // desktop's timer; every run records them.
  game.links().set_launch(!options.headless);
  game.notifications().set_desktop_delivery(!options.headless);
  game.notifications().set_app_name(kIdentity.display_name);
}

void install_modules(engine::Game& game, const RunOptions& options,
                     const engine::PlatformConfig& config) {
  apply_platform_config(game, options, config);
  engine::install_input(game);
  install_scene_module(game, asset_root(options));
  // Render registers the screen locator (world positions through the main camera); UI then adds
  // its hit tester (priority 0) and widens the locator to rectangles.
  engine::install_render(game, engine::RenderOptions{.headless = options.headless,
                                                     .title = kIdentity.display_name,
                                                     .fullscreen = options.fullscreen,
                                                     .icon = window_icon(options)});
  engine::install_ui(game);
  engine::install_physics(game);  // the 2D collider hit tester (priority 10)
  engine::install_audio(game, options.headless);
  engine::install_tween(game);
  engine::install_anim(game);  // after render: particles use SpriteRenderer
  engine::install_sdk(game, config.ad_network_profile);  // overlays are UI; ads pause audio
}

}  // namespace

std::unique_ptr<engine::Game> build_game(const RunOptions& options, const GameConfig& config) {
  auto game = std::make_unique<engine::Game>(engine::GameOptions{
      .headless = options.headless, .seed = options.seed, .asset_root = asset_root(options)});
  // A headless run's dates follow its frames from a fixed start, so its dump is the same every
  // time; a window run lives in the player's real day.
  if (options.headless)
    game->wall_clock().fix_at(options.wall_clock.value_or(engine::WallClock::headless_start()));
  install_modules(*game, options, config.platform);
  promo::PromoFeedLinks::of(*game) = config.promo_feeds;
  register_game_types(*game);
  // SVG rasters are read from the data directory's cache from the first scene on; they are
  // written there only once open_storage has opened a writable settings store.
  engine::RenderSystem& render = game->require<engine::RenderSystem>();
  if (const auto shipped = shipped_raster_dir(options); !shipped.empty())
    render.raster_cache().set_shipped(std::make_shared<engine::ShippedRasters>(shipped));
  try {
    const auto dir = options.data_dir.empty()
                         ? engine::DataDirs::default_persistent(kIdentity.data_dir_name)
                         : options.data_dir;
    render.raster_cache().set_directory(engine::DataDirs{dir}.cache() / "raster");
  } catch (const std::exception&) {
    // No home directory: open_storage says so; the rasters are simply made each run.
  }
  return game;
}

namespace {

// The data directory, and its cache folder when it can be made. A directory that exists but
// cannot be written (a read-only disk, another user's folder) is not an error here: the store
// then opens read-only, as it does for a read-only file, and only the caches go without.
// Returns what is wrong with the cache folder, for the log once it is open; "" when nothing is.
std::string make_data_dirs(const engine::DataDirs& dirs) {
  std::error_code ec;
  std::filesystem::create_directories(dirs.persistent, ec);
  if (ec)
    throw std::runtime_error(dirs.persistent.string() +
                             ": cannot create the data directory: " + ec.message());
  if (!std::filesystem::is_directory(dirs.persistent, ec))
    throw std::runtime_error(dirs.persistent.string() +
                             ": the data directory is not a folder (a file of that name is there)");
  std::filesystem::create_directories(dirs.cache(), ec);
  if (!ec) return {};
  return "data directory " + dirs.persistent.string() + ": cannot make " + dirs.cache().string() +
         " (" + ec.message() + "); pictures are made again each run instead of kept";
}

// What a kill left half-written in the folders the game writes; the lock says no other copy is
// writing them.
void sweep_partial_files(engine::Game& game, const engine::DataDirs& dirs) {
  std::size_t removed = 0;
  for (const auto& dir : {dirs.persistent, dirs.cache(), dirs.cache() / "raster"})
    removed += engine::sweep_partial_files(dir);
  if (removed > 0)
    game.log().info("data directory: removed " + std::to_string(removed) +
                    " half-written file(s) an earlier run left when it was stopped");
}

}  // namespace

void open_storage(engine::Game& game, const RunOptions& options) {
  engine::DataDirs& dirs = game.data_dirs();
  dirs.persistent = options.data_dir.empty()
                        ? engine::DataDirs::default_persistent(kIdentity.data_dir_name)
                        : options.data_dir;
  const std::string cache_problem = make_data_dirs(dirs);
  // Taken before the log file opens, so a second copy leaves the running one's files alone; the
  // store joins this lock and keeps it for the rest of the run.
  const engine::DataDirLock running = engine::DataDirLock::acquire(dirs.persistent);
  game.log().open_file(dirs.persistent / "log.txt", "robot-workshop " RW_VERSION " started");
  if (!cache_problem.empty()) game.log().warning(cache_problem);
  // The store first: nothing else may take the disk space a purchase needs before it is open.
  game.set_settings(engine::SettingsStore::open(dirs.persistent / "settings.db", game.log()));
  // A parent should see, not only find in a log, that the child's progress is not being kept.
  game.settings().set_failure_listener(
      [&toasts = game.require<engine::Toasts>()](const std::string& problem) {
        toasts.show("Progress cannot be saved: " + problem, true);
      });
  if (!game.settings().read_only()) {
    sweep_partial_files(game, dirs);
    // Caches only once the store is known good; they keep their own free-space margin.
    game.require<engine::RenderSystem>().raster_cache().allow_writes();
  }
  game.analytics().open_queue_after_first_frame(dirs.persistent / "analytics.db");
  game.notifications().open(dirs.persistent / "notifications.json");
  // Kept values first, so an offline start has them; a fetch then replaces them.
  game.remote_config().use_cache(dirs.persistent / "remote-config.json");
  game.remote_config().start(game.http());
  restore_stored_choices(game);
}

std::unique_ptr<engine::Game> make_game(const RunOptions& options) {
  const GameConfig config = GameConfig::load(config_path(options));
  auto game = build_game(options, config);
  open_storage(*game, options);
  return game;
}

}  // namespace app
